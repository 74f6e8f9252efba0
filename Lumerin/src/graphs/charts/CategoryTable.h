#pragma once
// The session's device-category table as the channel charts read it: device categories and
// network categories in the session's order, each with its signed id (the session hands the
// negative network ids over as unsigned two's complements) and its name.

#include <QString>

#include <vector>

class Kestor;

namespace channelcharts {

struct Category {
    int id = 0;
    QString name;
    bool operator==(const Category&) const = default;
};

using CategoryTable = std::vector<Category>;

// The session's table now; empty without a session.
CategoryTable ReadCategoryTable(Kestor* session);

// The table index of the id; -1 when the table has none.
int IndexOfCategory(const CategoryTable& table, int id);

}  // namespace channelcharts
