#pragma once
// The platform's message boxes for the four kinds of alert. Each registers
// itself for its kind when constructed. Caption "Halberd"; the owner is the
// application's main window when there is one.
#include "foundation/base/ZRAlert.h"

class Win32Alert : public ZRAlertImp {
public:
    Win32Alert();
    ~Win32Alert() override;
    void Ask(const std::string&, int*) override {}
    void Show(const std::string& text) override;
};

class Win32Warning : public ZRAlertImp {
public:
    Win32Warning();
    ~Win32Warning() override;
    void Ask(const std::string&, int*) override {}
    void Show(const std::string& text) override;
};

class Win32Info : public ZRAlertImp {
public:
    Win32Info();
    ~Win32Info() override;
    void Ask(const std::string&, int*) override {}
    void Show(const std::string& text) override;
};

class Win32AskSave : public ZRAlertImp {
public:
    Win32AskSave();
    ~Win32AskSave() override;
    void Ask(const std::string& text, int* answer) override;
    void Show(const std::string&) override {}
};

// The caption of every box of the program.
extern const char* const kAlertCaption;
