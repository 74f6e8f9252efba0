/*
 * Keeps one map from id to text and declared arguments, filled from the English entries and
 * overlaid by a language. Load and Reset change it under the exclusive lock; the readers take the
 * shared lock and return copies, so a result stays valid after a later Load. Declarations come
 * only from the English entries, and a pattern is handed out only to code that names the same
 * declaration.
 */
#include "support/StringTable.h"

#include "format/CFormat.h"

#include "support/PatternCheck.h"
#include "support/Trace.h"

#include <cstdarg>
#include <mutex>
#include <vector>

StringTable& StringTable::Instance()
{
    static StringTable table;
    return table;
}

StringTable::StringTable() : StringTable(EnglishStringEntries())
{
}

StringTable::StringTable(std::span<const StringEntry> english) : m_english(english)
{
    Reset();
}

void StringTable::Reset()
{
    std::unique_lock lock(m_lock);
    m_entries.clear();
    for (const StringEntry& entry : m_english) {
        // The first entry of a duplicate id wins. Entry.args keeps pointing at the given table's
        // string, which is why that table must outlive this object.
        m_entries.try_emplace(entry.id, Entry{entry.text, entry.args});
    }
}

std::size_t StringTable::Load(const std::map<int, QString>& texts)
{
    // Runs before the lock below is taken, because Reset locks the same non-recursive mutex. It
    // also drops the texts of the previous language.
    Reset();
    std::vector<int> refused;
    {
        std::unique_lock lock(m_lock);
        for (const auto& [id, text] : texts) {
            std::string utf8 = text.toStdString();
            // An id unknown to the English table gets a new entry with null args: its text is
            // accepted unchecked, but Pattern will never hand it out.
            Entry& entry = m_entries[id];
            if (entry.args != nullptr && !patterns::Matches(utf8, entry.args)) {
                // The entry still holds the English text that Reset put there, so skipping the
                // assignment is the whole fallback.
                refused.push_back(id);
                continue;
            }
            entry.text = std::move(utf8);
        }
    }
    // Traced only after the exclusive lock is released: Declaration takes the shared lock and
    // would block on it.
    for (const int id : refused) {
        BTraceLog(true, kTraceApplication)
            .Trace("String %d of the language does not take the arguments \"%s\"; the English text is used.\n",
                   id, Declaration(id).value_or("").c_str());
    }
    return refused.size();
}

QString StringTable::Text(int id) const
{
    std::shared_lock lock(m_lock);
    const auto found = m_entries.find(id);
    return found == m_entries.end() ? QString() : QString::fromStdString(found->second.text);
}

std::string StringTable::TextUtf8(int id) const
{
    std::shared_lock lock(m_lock);
    const auto found = m_entries.find(id);
    return found == m_entries.end() ? std::string() : found->second.text;
}

bool StringTable::Contains(int id) const
{
    std::shared_lock lock(m_lock);
    return m_entries.contains(id);
}

std::optional<std::string> StringTable::Declaration(int id) const
{
    std::shared_lock lock(m_lock);
    const auto found = m_entries.find(id);
    if (found == m_entries.end() || found->second.args == nullptr) {
        return std::nullopt;
    }
    return std::string(found->second.args);
}

std::optional<std::string> StringTable::Pattern(int id, std::string_view declaration) const
{
    std::optional<std::string> declared;
    {
        std::shared_lock lock(m_lock);
        const auto found = m_entries.find(id);
        if (found != m_entries.end() && found->second.args != nullptr) {
            // The strings must be equal: a caller passing an int where "l" is declared asks for
            // "i" and gets nothing.
            if (declaration == found->second.args) {
                return found->second.text;
            }
            declared = found->second.args;
        }
    }
    // A string_view need not end in a null character, which %s requires.
    const std::string asked(declaration);
    BTraceLog(true, kTraceApplication)
        .Trace("String %d is used with the arguments \"%s\" but declares %s%s%s.\n", id, asked.c_str(),
               declared ? "\"" : "none", declared ? declared->c_str() : "", declared ? "\"" : "");
    return std::nullopt;
}

QString StringTable::Printf(const char* pattern, ...)
{
    // In the C numeric locale whatever the user's: no decimal comma reaches a text.
    // The pattern is the table's text, whose arguments were checked against its declaration.
    va_list arguments;
    va_start(arguments, pattern);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    QString result = format::FormatCV(pattern, arguments);
#pragma GCC diagnostic pop
    va_end(arguments);
    return result;
}
