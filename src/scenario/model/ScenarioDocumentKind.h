#pragma once
// Which kind of document is current: the scenario editor's or the game's. The
// model asks through this service; the application shell's scenario document
// installs the answer. With nothing installed the model runs as the game.
class ScenarioDocumentKind {
public:
    ScenarioDocumentKind() = default;
    ScenarioDocumentKind(const ScenarioDocumentKind&) = delete;
    ScenarioDocumentKind& operator=(const ScenarioDocumentKind&) = delete;
    virtual ~ScenarioDocumentKind() = default;

    virtual bool IsEditor() const = 0;
    virtual bool IsGame() const = 0;

    // The caller keeps ownership; null uninstalls.
    static void Install(ScenarioDocumentKind* kind);
    static ScenarioDocumentKind* GetInstalled();
    static bool CurrentIsEditor();
    static bool CurrentIsGame();
};
