#pragma once
// The scenario editor's document: it makes a new scenario on a chosen
// establishment and map, prepares a scenario for saving, changes its map,
// adds commands and prepares a scenario for editing. The editor's own
// application supplies the two file choices.
#include <string>

#include "app/documents/ScenarioDocument.h"

class ScenCommand;
class ScenRealForce;

class PlotwrightDocument : public ScenarioDocument {
public:
    // Sent to the document's observers with the new command.
    static constexpr int kCommandAdded = 345201;

    static PlotwrightDocument* GetCurrent() { return dynamic_cast<PlotwrightDocument*>(ScenarioDocument::GetCurrent()); }

    void InitialiseAfterOpen() override;
    bool Save() override;
    bool SaveAs(const std::string& fileName) override;
    ScenCommand* GetPlayerCommand() const override { return nullptr; }
    // The side selected in the map tools.
    ScenSide* GetPlayerSide() const override;
    ZRRect<int32_t> GetDisplayExtent() override;
    bool IsGame() const override { return false; }
    bool IsEditor() const override { return true; }
    // One unit handler for every side of the scenario.
    void BuildAnimationObjects() override;

    // Each false when the user cancels.
    virtual bool ChooseEstabFile(std::string& fileName) = 0;
    virtual bool ChooseMapFile(std::string& fileName) = 0;

    // Into the empty scenario database: the root, a weather region, a side for
    // each establishment side, each the other's enemy. False, with the
    // databases marked unusable, when a choice is cancelled or the databases
    // cannot be opened.
    bool CreateNewScenario();
    void PrepareForSave();
    // The name is one file below the maps folder; any other name changes nothing
    // and answers false.
    bool ChangeMap(const std::string& mapFileName);
    ScenCommand* AddCommand(ScenRealForce* force);
    bool PrepareForEditing();
    void ApplyPlanToSelectedSide();
    // Words of the units' names, histories and commanders and of the victory
    // conditions' descriptions.
    void CountWords(int& count);

    bool GetDisplayMode() const { return m_displayMode; }
    void SetDisplayMode(bool mode) { m_displayMode = mode; }

private:
    bool m_displayMode = false;
};
