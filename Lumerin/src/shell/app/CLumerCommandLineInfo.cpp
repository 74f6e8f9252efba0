/*
 * Reads the program's arguments into flags, a file name and a sensor address. ParseArguments
 * strips the dashes and hands each argument to ParseParam, which sends flags to ParseFlag and
 * plain words to the address or the file name. What a plain word means depends on the flags before
 * it, so the order of the arguments matters. An argument that does not fit clears m_lineValid,
 * which nothing here sets again, while a bad address is recorded separately in m_addressValid.
 */
#include "app/CLumerCommandLineInfo.h"

#include <climits>

namespace {

// A leading decimal number as the C runtime's integer reading takes it: blanks, a sign, digits
// up to the first other character; no digits read as 0. Clamped to int.
long long LeadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // Stopping just past INT_MAX keeps a long row of digits from overflowing the sum, and the
        // result is still far too large for the caller's range test.
        if (value > INT_MAX) {
            value = static_cast<long long>(INT_MAX) + 1;
            break;
        }
    }
    return negative ? -value : value;
}

}  // namespace

void CLumerCommandLineInfo::ParseArguments(const QStringList& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool isFlag = argument.startsWith(u'-');
        // "--help" as other programs take it: a double dash starts a flag as well.
        const qsizetype dashes = argument.startsWith(QStringLiteral("--")) ? 2 : 1;
        // A lone dash arrives as an empty flag and changes nothing.
        ParseParam(isFlag ? argument.mid(dashes) : argument, isFlag, i + 1 == arguments.size());
    }
}

void CLumerCommandLineInfo::ParseParam(const QString& parameter, bool isFlag, bool isLast)
{
    if (isFlag) {
        ParseFlag(parameter);
        return;
    }
    // Once the address flag is set, each plain word is read as an address and a later one replaces
    // an earlier one. Without it only the last argument can be a file name, so of two plain words
    // the first already makes the line invalid.
    if (m_lineValid && m_address) {
        ParseAddress(parameter);
    } else if (m_lineValid && !m_help && isLast) {
        m_fileName = parameter;
        m_file = true;
    } else {
        m_lineValid = false;
    }
}

void CLumerCommandLineInfo::ParseFlag(const QString& flag)
{
    // The whole word is tested first, since read letter by letter it would fail at its "e".
    if (flag.compare(u"help", Qt::CaseInsensitive) == 0) {
        m_help = true;
        return;
    }
    // Letters can be combined: "ms" sets both flags. The first unknown letter ends the reading,
    // but flags set before it stay set.
    for (const QChar letter : flag) {
        if (!m_lineValid) {
            break;
        }
        switch (letter.unicode()) {
        case u'?': case u'h': case u'H': m_help = true; break;
        case u'd': case u'D': m_address = true; break;
        case u'm': case u'M': m_m = true; break;
        case u's': case u'S': m_s = true; break;
        default: m_lineValid = false; break;
        }
    }
}

void CLumerCommandLineInfo::ParseAddress(const QString& given)
{
    // Starts as valid with the old text cleared, so each early return leaves an empty text and a
    // false flag.
    m_addressValid = true;
    m_addressText.clear();
    // A sensor on another port than the configured one: "ADDRESS:PORT".
    QString text = given;
    QString portSuffix;
    if (const qsizetype colon = text.indexOf(u':'); colon >= 0) {
        bool isNumber = false;
        const uint port = text.mid(colon + 1).toUInt(&isNumber, 10);
        // An empty port, one with other characters in it, 0 and anything above 65535 are refused.
        // The suffix is rebuilt from the number, so ":0080" becomes ":80".
        if (!isNumber || port == 0 || port > 65535) {
            m_addressValid = false;
            return;
        }
        portSuffix = QStringLiteral(":%1").arg(port);
        text.truncate(colon);
    }
    const QStringList parts = text.split(u'.');
    QStringList numbers;
    for (qsizetype i = 0; i < parts.size() && i < 4; ++i) {
        // A part counts by its leading digits: "007x" gives 7 and an empty part gives 0. A
        // negative number or one above 255 fails the address.
        const long long part = LeadingNumber(parts[i]);
        if (part < 0 || part > 255) {
            m_addressValid = false;
            return;
        }
        numbers << QString::number(part);
    }
    if (numbers.size() < 4) {
        m_addressValid = false;
        return;
    }
    m_addressText = numbers.join(u'.') + portSuffix;
}

void CLumerCommandLineInfo::ClearFile()
{
    // Only the file is forgotten; the other flags and the address stay as parsed.
    m_file = false;
    m_fileName.clear();
}
