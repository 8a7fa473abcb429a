/*
 * Draws the selection brackets with the context's own DrawLine, and shifts the draw offset for the
 * length of a block.
 */
#include "display/animation/GameAnimRefreshContext.h"

void GameAnimRefreshContext::DrawSelectionCorners(const ZRRect<int32_t>& rect)
{
    const ZRColor yellow(0x00FFFFu);
    const int32_t left = rect.GetLeft(), top = rect.GetTop(), right = rect.GetRight(), bottom = rect.GetBottom();
    // Whole thirds: a width of 40 gives arms of 13, and one below 3 gives arms of no length.
    const int32_t dx = (right - left) / 3, dy = (bottom - top) / 3;
    using P = ZRPoint<int32_t>;
    DrawLine(P(left, top), P(left + dx, top), yellow, 0);
    DrawLine(P(left, top), P(left, top + dy), yellow, 0);
    DrawLine(P(right, top), P(right - dx, top), yellow, 0);
    DrawLine(P(right, top), P(right, top + dy), yellow, 0);
    DrawLine(P(left, bottom), P(left + dx, bottom), yellow, 0);
    DrawLine(P(left, bottom), P(left, bottom - dy), yellow, 0);
    DrawLine(P(right, bottom), P(right - dx, bottom), yellow, 0);
    DrawLine(P(right, bottom), P(right, bottom - dy), yellow, 0);
}

GameAnimSetDrawOffset::GameAnimSetDrawOffset(GameAnimRefreshContext& context, int32_t dx, int32_t dy)
    : m_context(context)
{
    // The shift is added to the offset found, so blocks nest: (3, 4) inside (10, 0) draws at (13,
    // 4), and leaving the inner block returns to (10, 0).
    m_context.GetDrawOffset(m_oldX, m_oldY);
    m_context.SetDrawOffset(m_oldX + dx, m_oldY + dy);
}

GameAnimSetDrawOffset::~GameAnimSetDrawOffset() { m_context.SetDrawOffset(m_oldX, m_oldY); }
