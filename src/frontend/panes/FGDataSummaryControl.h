#pragma once
// The side bar's lower half: it holds the summary, unit, task view, task edit
// and crossing point panes and shows the one that the selection calls for,
// choosing anew on every selection change and refreshing the shown pane once a
// game minute.
#include <cstdint>
#include <vector>

#include "foundation/base/ZRObserver.h"
#include "ksui/frame/KSContainerControl.h"

class FGDataSummaryPane;
class FGSummaryPane;
class GameDocument;

class FGDataSummaryControl : public KSContainerControl, public ZRObserver {
public:
    static constexpr int kWidth = 224;
    static constexpr int kHeight = 20;

    FGDataSummaryControl() = default;
    ~FGDataSummaryControl() override;

    // Builds the five panes, fits itself to them, listens to the selection,
    // the map tools and the game document, and makes the first choice.
    void Create(int left, int top, KSContainerControl* parent);

    // A new pane goes to the front, so the list runs newest first and the
    // summary pane, made first, is asked last.
    void AddPane(FGDataSummaryPane* pane);
    FGDataSummaryPane* FindPane(int32_t paneId) const;
    // Shown at the next choice; nothing changes until then.
    void SetNextPane(FGDataSummaryPane* pane) { m_nextPane = pane; }
    void ChoosePane();
    void RefreshCurrentPane();
    void Update(int code, void* argument) override;

    FGDataSummaryPane* GetCurrentPane() const { return m_currentPane; }
    FGDataSummaryPane* GetNextPane() const { return m_nextPane; }
    const std::vector<FGDataSummaryPane*>& GetPanes() const { return m_panes; }
    // The last pane of the list.
    FGSummaryPane* GetSummaryPane() const;

private:
    void ShowPane(FGDataSummaryPane* pane);

    std::vector<FGDataSummaryPane*> m_panes;
    FGDataSummaryPane* m_currentPane = nullptr;
    FGDataSummaryPane* m_nextPane = nullptr;
    GameDocument* m_document = nullptr;
};
