#pragma once
// The program-wide save-in-progress flag of the game window: it keeps a second
// save from starting while one runs, and the game loop leaves player actions
// queued while a paused game is being saved.
#include <atomic>
#include <mutex>

class FGSaveInProgress {
public:
    static bool IsSet() { return Flag().load(); }

    // Sets the flag for its scope unless it was set already; Acquired tells
    // whether this guard holds it (and clears it on every way out).
    class Scope {
    public:
        Scope() : m_acquired(!Flag().exchange(true))
        {
            // Actions the loop had begun before the flag was set finish first.
            if (m_acquired)
                std::lock_guard<std::mutex> wait(ActionsMutex());
        }
        ~Scope()
        {
            if (m_acquired)
                Flag().store(false);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        bool Acquired() const { return m_acquired; }

    private:
        bool m_acquired;
    };

    // Held by the game loop while it tests the flag and runs queued actions.
    static std::mutex& ActionsMutex()
    {
        static std::mutex mutex;
        return mutex;
    }

private:
    static std::atomic<bool>& Flag()
    {
        static std::atomic<bool> flag{false};
        return flag;
    }
};
