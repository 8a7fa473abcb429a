#pragma once
// The map editor's command line: the parameters in order (flags with "/" in
// front, whichever of "/" or "-" they were written with) and the three batch
// jobs over the maps of the program folder's Maps folder, which run without a
// window. Every error and every map left undone is told in a box titled
// "Error" (on standard error without a display) or a line on standard error.
#include <functional>
#include <string>
#include <vector>

#include "foundation/base/ZRException.h"

class FPNoMapDirException : public ZRException {
public:
    FPNoMapDirException() : ZRException("Couldn't find the Map directory") {}
};

class ChartwrightCommandLineOptionProcessor {
public:
    static constexpr const char* kRecalcAllTerrainTables = "recalcallterraintables";
    static constexpr const char* kBuildAllCaches = "buildallcaches";
    static constexpr const char* kBuildCache = "buildcache";
    // The data version the terrain job saves; other maps are left alone.
    static constexpr int kMapDataVersion = 134;

    // A parameter starting with "/" or "-" is a flag only when it names one of
    // the three options; anything else is kept as written.
    void ParseParam(const std::string& parameter);
    void Parse(const std::vector<std::string>& arguments);
    const std::vector<std::string>& GetParameters() const { return m_parameters; }

    // The jobs over <programFolder>/Maps; true when every job did its work
    // (no parameters: true at once). A refused command line shows its message.
    bool RunBatchJobs(const std::string& programFolder);
    bool IsBatchMode() const { return m_batch; }
    bool WasMessageShown() const { return m_messageShown; }
    // The maps the jobs wrote (their paths), in order.
    const std::vector<std::string>& GetDone() const { return m_done; }

    // Where the lines about skipped maps go (standard error unless set).
    void SetReport(std::function<void(const std::string&)> report) { m_report = std::move(report); }

private:
    bool ShowError(const std::string& text);
    void Report(const std::string& line);
    // The map files of the folder, by name; throws FPNoMapDirException without it.
    std::vector<std::string> ListMaps(const std::string& mapsFolder) const;
    // True when none is read-only; else the box names them all.
    bool CheckWritable(const std::vector<std::string>& maps);
    bool RecalcTerrainTable(const std::string& path);
    bool BuildCache(const std::string& path);
    bool RunJobs(const std::string& mapsFolder);

    std::vector<std::string> m_parameters;
    std::vector<std::string> m_done;
    bool m_batch = false;
    bool m_messageShown = false;
    std::function<void(const std::string&)> m_report;
};
