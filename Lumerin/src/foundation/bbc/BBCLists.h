#pragma once
// Ordered lists of definition pointers. They never own what they point to: the manager deletes
// its definitions itself, and every other list only borrows them.

#include <list>

class BBCBand;
class BBCChannel;
class BBCChannelGroup;
class BBCChannelPlan;

template <typename Definition>
class BBCPointerList : public std::list<Definition*> {
public:
    using std::list<Definition*>::list;
    virtual ~BBCPointerList() = default;
};

using BBCBandList = BBCPointerList<BBCBand>;
using BBCChannelList = BBCPointerList<BBCChannel>;
using BBCChannelGroupList = BBCPointerList<BBCChannelGroup>;
using BBCChannelPlanList = BBCPointerList<BBCChannelPlan>;
