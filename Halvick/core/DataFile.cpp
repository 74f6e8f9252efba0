/*
 * Turns the stored bytes of a catalogue file into products and a date. loadDataFile reads the file
 * under a size cap, dataFileItems undoes the inversion and splits the text, and a loop takes the
 * items in groups, a name followed by its coefficients. Products gather in a local catalogue that
 * moves into the returned contents only after the last one has parsed, so an early return carries
 * an error and no products.
 */
#include "core/DataFile.h"
#include "core/NumberText.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace halvick {

namespace {
// One name plus the seven entries of Product::k; it has to change together with that array.
constexpr int kItemsPerProduct = 8;
// A catalogue of thousands of products is a few hundred kilobytes; anything far larger (or a
// device that never ends) is not one.
constexpr qint64 kMaxDataFileBytes = 16 * 1024 * 1024;
constexpr qsizetype kQuotedItemLength = 40;

// Keeps a message readable when a damaged file yields one enormous item: at most 40 characters and
// an ellipsis stand between the quotes.
QString quotedItem(const QString& item)
{
    const QString shown = item.size() > kQuotedItemLength ? item.left(kQuotedItemLength) + u'\u2026' : item;
    return u'"' + shown + u'"';
}

QString damaged(const QString& path, const QString& fault)
{
    return QStringLiteral("The data file \"%1\" is damaged: %2.").arg(QDir::toNativeSeparators(path), fault);
}
} // namespace

QStringList dataFileItems(const QByteArray& storedBytes)
{
    QByteArray plain(storedBytes.size(), Qt::Uninitialized);
    // The complement is computed as an int and cut back to eight bits: a stored 0xDE becomes 0x21,
    // which is "!".
    for (qsizetype i = 0; i < storedBytes.size(); ++i)
        plain[i] = static_cast<char>(~static_cast<unsigned char>(storedBytes[i]));
    // split keeps empty parts and returns at least one item, so taking the last item is valid even
    // for an empty file.
    return decodeWindows1252(plain).split(u'!');
}

DataFileContents loadDataFile(const QString& path)
{
    DataFileContents contents;
    const QString shownPath = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!QFileInfo::exists(path)) {
        contents.error = QStringLiteral("The data file \"%1\" does not exist.").arg(shownPath);
        return contents;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        contents.error = QStringLiteral("The data file \"%1\" cannot be read: %2.").arg(shownPath, file.errorString());
        return contents;
    }
    // Asking for one byte beyond the limit tells a file of exactly the limit from a larger one.
    const QByteArray stored = file.read(kMaxDataFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        contents.error = QStringLiteral("The data file \"%1\" cannot be read: %2.").arg(shownPath, file.errorString());
        return contents;
    }
    if (stored.size() > kMaxDataFileBytes) {
        contents.error = QStringLiteral("The data file \"%1\" is larger than %2 MB: it is not a catalogue.")
                             .arg(shownPath)
                             .arg(kMaxDataFileBytes / (1024 * 1024));
        return contents;
    }

    const QStringList items = dataFileItems(stored);
    // The date is the one item outside the groups of eight: 17 items are two products and a date,
    // while 16 are refused because 15 % 8 is 7.
    if ((items.size() - 1) % kItemsPerProduct != 0) {
        contents.error = damaged(path, QStringLiteral("it holds %1 items, where a catalogue has 8 for each product "
                                                      "and the date").arg(items.size()));
        return contents;
    }
    Catalogue catalogue;
    for (qsizetype start = 0; start + kItemsPerProduct < items.size(); start += kItemsPerProduct) {
        Product product;
        product.name = items[start];
        if (product.name.isEmpty()) {
            contents.error = damaged(path, QStringLiteral("item %1 holds no product name").arg(start + 1));
            return contents;
        }
        for (std::size_t k = 0; k < product.k.size(); ++k) {
            // Messages count from 1: for k3 of the second product, start is 8 and k is 2, so index
            // is 11 and the message says item 12.
            const qsizetype index = start + 1 + static_cast<qsizetype>(k);
            const auto value = readNumber(items[index]);
            if (!value) {
                contents.error = damaged(path, QStringLiteral("item %1 (k%2 of %3), %4, is not a number")
                                                   .arg(index + 1).arg(k + 1).arg(quotedItem(product.name),
                                                                                  quotedItem(items[index])));
                return contents;
            }
            product.k[k] = *value;
        }
        catalogue.push_back(std::move(product));
    }
    contents.catalogue = std::move(catalogue);
    contents.date = items.last();
    return contents;
}

} // namespace halvick
