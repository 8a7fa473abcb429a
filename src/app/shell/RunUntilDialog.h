#pragma once
// The small modeless dialog that lets the game run at full speed until a game
// time: it shows the time, six buttons move it by a minute, ten minutes or an
// hour either way, and OK hands it to the game's speed control. While it is
// open the time it shows never falls behind the game clock. At most one
// exists; it deletes itself when OK or Cancel closes it.
#include <cstdint>

#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRObserver.h"
#include "platform/dialog_window.h"

class RunUntilDialog : public platform::TemplateDialogWindow, public ZRObserver {
public:
    // The game window's command "Run Fast &Until ...".
    static constexpr int kCommand = 2360;

    // Makes the dialog when there is none, watching the current game
    // document; then shows it and makes it the active window.
    static void Open();
    // The open dialog, or null.
    static RunUntilDialog* GetInstance();

    // A positive count of minutes is added, a negative one subtracted.
    void StepTime(int32_t minutes);
    // A game minute has passed: a shown time behind the clock moves up to it.
    void OnMinuteAdvanced();
    ZRDateTime GetTime() const { return m_time; }
    bool IsTimeValid() const { return m_timeValid; }

    void Update(int code, void* argument) override;

protected:
    void OnCommand(int id) override;

private:
    RunUntilDialog();
    ~RunUntilDialog() override;
    // The time into its control through the data exchange.
    void ShowTime();
    // The window goes and the object deletes itself.
    void Close();

    ZRDateTime m_time;
    bool m_timeValid = true;
};
