#pragma once
// Which view each view command opens: a function per command 32807 to 32813 that makes the
// view. The views' subsystems register theirs at start-up; the main window opens frames here.

#include <array>
#include <cstdint>
#include <functional>

class CBaseFrame;
class CBaseView;

class ViewFactoryTable {
public:
    static constexpr std::uint32_t kFirstViewCommand = 32807;
    static constexpr std::uint32_t kLastViewCommand = 32813;
    using Factory = std::function<CBaseView*()>;

    // The console's table.
    static ViewFactoryTable& Instance();

    // Replaces the command's factory; false for a command outside 32807 to 32813.
    bool Register(std::uint32_t viewCommand, Factory factory);
    bool Has(std::uint32_t viewCommand) const;

    // A new frame holding a new view of the command; null when the command has no factory or
    // the factory made no view. The caller sets the frame's view id before showing it.
    CBaseFrame* CreateFrame(std::uint32_t viewCommand) const;

private:
    static constexpr std::size_t kCount = kLastViewCommand - kFirstViewCommand + 1;
    const Factory* Find(std::uint32_t viewCommand) const;

    std::array<Factory, kCount> m_factories;
};
