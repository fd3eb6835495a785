// localVclPrgTextHighlighter: colours Lumra program text line by line: keywords, Q-words,
// function names (fixed ones and every built-in of CONTEXT), operators, strings and "//"
// comments. Attached to a document, which owns it. GUI thread only.
#pragma once
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QVector>

class localVclPrgTextHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    struct highlightingRule_t {
        QRegularExpression pattern;
        QTextCharFormat format;
    };

    explicit localVclPrgTextHighlighter(QTextDocument* document);

    QVector<highlightingRule_t> highlightingRules; // in the order they are applied
    QRegularExpression commentStartExpression;
    QRegularExpression commentEndExpression;
    QTextCharFormat keywordFormat;
    QTextCharFormat classFormat;
    QTextCharFormat commentFormat;
    QTextCharFormat quotationFormat;
    QTextCharFormat operatorFormat;
    QTextCharFormat functionFormat;

protected:
    void highlightBlock(const QString& text) override;
};
