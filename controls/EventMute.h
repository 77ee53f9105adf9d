#pragma once
// Detaches an event handler for the guard's life and puts it back when the guard ends, on every
// path out of the scope, an exception's included. A control refreshed from code thus does not
// report the refresh as the user's change:
//
//   EventMute mute(trackbar->OnChange);
//   trackbar->SetPosition(current);

#include <utility>

template <typename Event>
class EventMute {
public:
    explicit EventMute(Event& event) : m_event(event), m_saved(std::move(event)) { m_event = nullptr; }
    ~EventMute() { m_event = std::move(m_saved); }

    EventMute(const EventMute&) = delete;
    EventMute& operator=(const EventMute&) = delete;

private:
    Event& m_event;
    Event m_saved;
};
