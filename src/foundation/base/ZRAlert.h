#pragma once
// Message boxes for model and document code: construct a temporary object with
// the text; the construction shows the box and returns when it is closed.
#include <string>

// The platform side of one kind of box.
class ZRAlertImp {
public:
    ZRAlertImp() = default;
    ZRAlertImp(const ZRAlertImp&) = delete;
    ZRAlertImp& operator=(const ZRAlertImp&) = delete;
    virtual ~ZRAlertImp() = default;

    virtual void Ask(const std::string& text, int* answer) = 0;
    virtual void Show(const std::string& text) = 0;
};

// The kinds of box; each has one registered implementation.
enum class ZRAlertKind { Alert, Warning, Info, AskSave };

void RegisterAlertImp(ZRAlertKind kind, ZRAlertImp* imp);
// Drops the registration when it is still this implementation's.
void UnregisterAlertImp(ZRAlertKind kind, ZRAlertImp* imp);
ZRAlertImp* GetAlertImp(ZRAlertKind kind);

// An error box.
class ZRAlert {
public:
    explicit ZRAlert(const std::string& text);
    virtual ~ZRAlert() = default;
};

class ZRWarning {
public:
    explicit ZRWarning(const std::string& text);
    virtual ~ZRWarning() = default;
};

class ZRInfo {
public:
    explicit ZRInfo(const std::string& text);
    virtual ~ZRInfo() = default;
};

// The save question: answer 2 Yes, 0 No, 1 Cancel; any other close of the box
// leaves the answer as the caller set it.
class ZRAskSave {
public:
    ZRAskSave(const std::string& text, int* answer);
    virtual ~ZRAskSave() = default;
};

constexpr int kAskSaveNo = 0;
constexpr int kAskSaveCancel = 1;
constexpr int kAskSaveYes = 2;
