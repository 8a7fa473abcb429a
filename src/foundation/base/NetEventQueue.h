#pragma once
// Hands events from the network threads to the main thread. A post wakes the
// current wake-up target with a window message; the targets form a stack, so
// that a dialog with its own loop can take over the wake-up for its lifetime.
#include "platform/window.h"

#include <cstdint>
#include <memory>
#include <thread>

class NetEvent {
public:
    NetEvent() = default;
    NetEvent(const NetEvent&) = delete;
    NetEvent& operator=(const NetEvent&) = delete;
    virtual ~NetEvent() = default;

    // Handles the event on the main thread. The queue deletes the event afterwards.
    virtual void Dispatch() = 0;
    // True when the event belongs to the given object.
    virtual bool Concerns(void* argument) const;
};

struct NetWakeTarget {
    bool active = false;
    platform::WindowHandle window = 0;
    std::uint32_t message = 0;

    bool operator==(const NetWakeTarget&) const = default;
};

class NetEventQueue {
public:
    // The main window's wake-up message, and the one of the hidden window a dialog uses.
    static constexpr std::uint32_t kMainWindowWakeMessage = 1026;
    static constexpr std::uint32_t kDialogWakeMessage = 515;

    // Takes the event; from any thread. With no active target the user-interface
    // thread processes the queue at once (unless inside a DeliveryScope); any
    // other thread only queues, and the user-interface thread drains the queue
    // after its next message.
    static void Post(std::unique_ptr<NetEvent> event);
    // Dispatches every queued event in order; a call from inside a dispatch, or
    // while another thread processes, returns at once.
    static void ProcessEvents();

    static void SetWakeTarget(platform::WindowHandle window, std::uint32_t message);
    static void PushWakeTarget();
    static void PopWakeTarget();
    static NetWakeTarget GetWakeTarget();

    // Removes and deletes every queued event that concerns the argument.
    static void RemoveEvents(void* argument);

    static std::size_t Count();

    // While one lives on the user-interface thread, posts only queue: an end
    // handing a message to its in-process peer must not have the peer's
    // handlers run, and perhaps destroy it, under its own frame.
    class DeliveryScope {
    public:
        DeliveryScope();
        ~DeliveryScope();
        DeliveryScope(const DeliveryScope&) = delete;
        DeliveryScope& operator=(const DeliveryScope&) = delete;
    };

    // The thread that dispatches: the one that started the program unless set.
    static void SetUserInterfaceThread(std::thread::id thread);
    static bool IsUserInterfaceThread();
};
