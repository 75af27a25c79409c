#ifndef LMSTRONGSQUERYPARSER_H
#define LMSTRONGSQUERYPARSER_H

#include <CLucene.h>

/// The library's query parser, reading wildcard terms of the "strong" field
/// whose number starts with a zero as the works write their numbers: padded
/// to four digits ("G0025"), or to as many as the term gives. The index holds
/// the numbers without leading zeros, so "strong:G002*" becomes the indexed
/// numbers whose padded form the wildcard matches (G20 to G29 and their
/// lettered forms). Other terms are read as the library reads them.
class LmStrongsQueryParser : public lucene::queryParser::QueryParser {
public:
    /// The reader lists the index's numbers; it outlives the parser.
    LmStrongsQueryParser(const TCHAR* field, lucene::analysis::Analyzer* analyzer,
                         lucene::index::IndexReader* reader);

protected:
    lucene::search::Query* getWildcardQuery(const TCHAR* field, TCHAR* termStr) override;
    lucene::search::Query* getPrefixQuery(const TCHAR* field, TCHAR* termStr) override;

private:
    /// The query of the numbers a padded wildcard stands for, or null when
    /// the term is none.
    lucene::search::Query* paddedNumbers(const TCHAR* field, const TCHAR* pattern);

    lucene::index::IndexReader* m_reader;
};

#endif
