/*
 * Offers an object to a visitor and ties its serial and layer to the manager that keeps it.
 */
#include "display/animation/GameAnimObject.h"

#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimObjectVisitor.h"

void GameAnimObject::Accept(GameAnimObjectVisitor& visitor, bool) { visitor.Visit(*this); }

void GameAnimObject::SetManager(GameAnimManager* manager)
{
    m_manager = manager;
    if (m_manager)
        m_serial = m_manager->NextSerial();
}

void GameAnimObject::SetLayer(int32_t layer)
{
    // Without a manager the call changes nothing, not even the stored layer.
    if (!m_manager)
        return;
    if (const auto entry = m_manager->FindObject(this))
        m_manager->MoveObject(*entry, layer);
}
