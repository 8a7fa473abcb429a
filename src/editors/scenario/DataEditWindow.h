#pragma once
// The editor's windows that edit a copy of scenario data and write it into the
// scenario only when told to. Each registers itself for its lifetime, so that a
// save can first make every open one write its edits.
#include <vector>

class DataEditWindow {
public:
    DataEditWindow();
    DataEditWindow(const DataEditWindow&) = delete;
    DataEditWindow& operator=(const DataEditWindow&) = delete;
    virtual ~DataEditWindow();

    // Writes the pending edits into the scenario; false when they cannot be written.
    virtual bool CommitEdits() = 0;

    // The live windows in order of construction.
    static const std::vector<DataEditWindow*>& GetRegistry();
};

// Asks each registered window in order to commit, stopping at the first that
// cannot; true when every one did, and when none is registered.
bool CommitAllDataEditWindows();
