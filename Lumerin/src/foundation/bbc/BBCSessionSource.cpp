/*
 * Supplies the shared default source, which asks BKestorPtr afresh on each OpenSession call and
 * stores nothing itself.
 */
#include "bbc/BBCSessionSource.h"

#include "session/BKestorPtr.h"

namespace {

class HolderSource final : public BBCSessionSource {
public:
    Kestor* OpenSession() const override { return BKestorPtr().Get(); }
};

}  // namespace

const BBCSessionSource& BBCSessionSource::Holder()
{
    static const HolderSource holder;
    return holder;
}
