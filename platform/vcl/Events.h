#pragma once
// The event shapes shared by many classes.

#include <functional>

class TObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;
