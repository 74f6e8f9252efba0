/*
 * Keeps one factory per view command and wraps the view it makes in a new frame. Register and Find
 * check the range before they subtract, since the unsigned difference is the array index.
 */
#include "ui/frames/ViewFactoryTable.h"

#include "ui/frames/CBaseFrame.h"
#include "ui/frames/CBaseView.h"

ViewFactoryTable& ViewFactoryTable::Instance()
{
    static ViewFactoryTable table;
    return table;
}

bool ViewFactoryTable::Register(std::uint32_t viewCommand, Factory factory)
{
    if (viewCommand < kFirstViewCommand || viewCommand > kLastViewCommand)
        return false;
    // Command 32809, for example, goes to index 2.
    m_factories[viewCommand - kFirstViewCommand] = std::move(factory);
    return true;
}

bool ViewFactoryTable::Has(std::uint32_t viewCommand) const
{
    return Find(viewCommand) != nullptr;
}

CBaseFrame* ViewFactoryTable::CreateFrame(std::uint32_t viewCommand) const
{
    const Factory* factory = Find(viewCommand);
    if (factory == nullptr)
        return nullptr;
    CBaseView* view = (*factory)();
    // Tested before the frame is made, so no empty frame is left over.
    if (view == nullptr)
        return nullptr;
    auto* frame = new CBaseFrame;
    frame->SetView(view);
    return frame;
}

const ViewFactoryTable::Factory* ViewFactoryTable::Find(std::uint32_t viewCommand) const
{
    if (viewCommand < kFirstViewCommand || viewCommand > kLastViewCommand)
        return nullptr;
    const Factory& factory = m_factories[viewCommand - kFirstViewCommand];
    // An empty std::function counts as no factory.
    return factory ? &factory : nullptr;
}
