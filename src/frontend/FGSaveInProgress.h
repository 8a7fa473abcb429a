#pragma once
// The program-wide save-in-progress flag of the game window: it keeps a second
// save from starting while one runs, and the game loop leaves player actions
// queued while a paused game is being saved.
#include <atomic>

class FGSaveInProgress {
public:
    static bool IsSet() { return Flag().load(); }

    // Sets the flag for its scope unless it was set already; Acquired tells
    // whether this guard holds it (and clears it on every way out).
    class Scope {
    public:
        Scope() : m_acquired(!Flag().exchange(true)) {}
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

private:
    static std::atomic<bool>& Flag()
    {
        static std::atomic<bool> flag{false};
        return flag;
    }
};
