/*
 * Turns wildcard and prefix terms on zero-padded numbers into queries for the unpadded numbers the
 * index holds. Both overrides ask paddedNumbers() first and go on to the library's parser when it
 * returns null, which means the term is not of this kind or the index could not be read. Otherwise
 * the indexed terms of the letter are listed, padded and matched, and the matches become a query
 * of alternatives that the caller owns.
 */
#include "backend/drivers/lmstrongsqueryparser.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>

namespace {

const int paddedWidth = 4;

/// Whether the text matches the wildcard pattern ("*" any run, "?" one
/// character), in time bounded by the product of their lengths.
bool wildcardMatches(const QString& pattern, const QString& text) {
    // On a mismatch the last star takes one more character and matching resumes behind it. For
    // "g0*5" and "g0255" the star first takes "2", then "25" once the first 5 proves not to be the
    // end, and the last 5 matches.
    int p = 0, t = 0;
    int star = -1, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern.at(p) == QLatin1Char('?') || pattern.at(p) == text.at(t))) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern.at(p) == QLatin1Char('*')) {
            star = p++;
            resume = t;
        } else if (star >= 0) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern.at(p) == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

/// The length of the run of digits from the position on.
int digitsFrom(const QString& text, int from) {
    int end = from;
    while (end < text.size() && text.at(end) >= QLatin1Char('0') && text.at(end) <= QLatin1Char('9'))
        ++end;
    return end - from;
}

/// Closes and deletes the enumeration; null.
lucene::index::TermEnum* closed(lucene::index::TermEnum* terms) {
    if (terms) {
        // A failing close() must neither keep the enumeration from being deleted nor let an error
        // escape from the catch block in paddedNumbers().
        try {
            terms->close();
        } catch (...) {
        }
        _CLDELETE(terms);
    }
    return nullptr;
}

} // namespace

LmStrongsQueryParser::LmStrongsQueryParser(const TCHAR* field, lucene::analysis::Analyzer* analyzer,
                                           lucene::index::IndexReader* reader)
    : lucene::queryParser::QueryParser(field, analyzer), m_reader(reader) {}

lucene::search::Query* LmStrongsQueryParser::getWildcardQuery(const TCHAR* field, TCHAR* termStr) {
    if (lucene::search::Query* numbers = paddedNumbers(field, termStr))
        return numbers;
    return lucene::queryParser::QueryParser::getWildcardQuery(field, termStr);
}

lucene::search::Query* LmStrongsQueryParser::getPrefixQuery(const TCHAR* field, TCHAR* termStr) {
    // The prefix arrives without its star, which is put back so that "g002" is matched as "g002*".
    const std::wstring pattern = std::wstring(termStr) + L'*';
    if (lucene::search::Query* numbers = paddedNumbers(field, pattern.c_str()))
        return numbers;
    return lucene::queryParser::QueryParser::getPrefixQuery(field, termStr);
}

lucene::search::Query* LmStrongsQueryParser::paddedNumbers(const TCHAR* field, const TCHAR* text) {
    if (!field || !text || wcscmp(field, L"strong") != 0 || !m_reader)
        return nullptr;
    const QString pattern = QString::fromWCharArray(text).toLower();
    if (pattern.size() < 2 || (pattern.at(0) != QLatin1Char('g') && pattern.at(0) != QLatin1Char('h'))
        || pattern.at(1) != QLatin1Char('0'))
        return nullptr;
    // "g002*" has three digits and gives the width 4; "g00025*" gives 5, so g25 is then compared
    // as g00025.
    const int width = std::max(paddedWidth, digitsFrom(pattern, 1));

    // Every indexed number of the letter, padded, against the pattern. An
    // error thrown inside the parser is reported unsoundly: on one the term
    // is left to the library, whose search meets the error again.
    QStringList matching;
    const std::wstring letter(1, pattern.at(0).unicode());
    lucene::index::Term* first = _CLNEW lucene::index::Term(field, letter.c_str());
    lucene::index::TermEnum* terms = nullptr;
    try {
        // The enumeration starts at the first term not before the bare letter and runs in order of
        // field and text, so the first other field or letter ends the list.
        terms = m_reader->terms(first);
        for (bool more = terms->term(false) != nullptr; more; more = terms->next()) {
            const lucene::index::Term* const term = terms->term(false);
            if (!term || wcscmp(term->field(), field) != 0)
                break;
            const QString number = QString::fromWCharArray(term->text());
            if (!number.startsWith(pattern.at(0)))
                break;
            const int digits = digitsFrom(number, 1);
            if (digits == 0)
                continue;
            // g25a becomes g0025a and matches g002*, while g250 becomes g0250 and does not. A
            // number longer than the width keeps all its digits.
            const QString padded = number.left(1) + number.mid(1, digits).rightJustified(width, QLatin1Char('0'))
                                   + number.mid(1 + digits);
            // The indexed form is kept, not the padded one, since the term queries below look it
            // up.
            if (wildcardMatches(pattern, padded))
                matching << number;
        }
    } catch (...) {
        terms = closed(terms);
        _CLDECDELETE(first);
        return nullptr;
    }
    terms = closed(terms);
    _CLDECDELETE(first);

    // Groups within the library's limit of clauses per query; none matches
    // nothing.
    const int groupSize = static_cast<int>(std::min<size_t>(lucene::search::BooleanQuery::getMaxClauseCount(), 512));
    std::unique_ptr<lucene::search::BooleanQuery> result(_CLNEW lucene::search::BooleanQuery());
    // In groups of 512, 1100 matches give groups of 512, 512 and 76 terms.
    for (int from = 0; from < matching.size(); from += groupSize) {
        auto* const group = _CLNEW lucene::search::BooleanQuery();
        for (int i = from; i < std::min<int>(matching.size(), from + groupSize); ++i) {
            const std::wstring number = matching.at(i).toStdWString();
            lucene::index::Term* term = _CLNEW lucene::index::Term(field, number.c_str());
            group->add(_CLNEW lucene::search::TermQuery(term), true, lucene::search::BooleanClause::SHOULD);
            // The term query holds its own reference, so this one is given up; the true passed to
            // add() hands each query to its parent.
            _CLDECDELETE(term);
        }
        result->add(group, true, lucene::search::BooleanClause::SHOULD);
    }
    return result.release();
}
