#pragma once
// The maker's image list; it stores and draws images as the platform's list does.

#include "platform/vcl/TImageList.h"

class TcxImageList : public TImageList {
public:
    using TImageList::TImageList;
};
