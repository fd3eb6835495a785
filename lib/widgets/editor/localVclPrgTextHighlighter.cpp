// localVclPrgTextHighlighter: the rules, compiled once per process and shared by every
// highlighter, and the pass over one line; localVCL::highlighterTest, its test window.
#include "widgets/editor/localVclPrgTextHighlighter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextEdit>

#include "engine/localContextUTF8.h"
#include "values/localClassDeclaration.h"
#include "widgets/localVCL.h"

namespace {

// The values index the formats array in the highlighter's constructor, so both must keep the same
// order.
enum formatKind { keywordKind, classKind, functionKind, operatorKind, quotationKind };

// A rule holds a kind instead of a format, because the compiled patterns are shared while each
// highlighter owns its formats.
struct rulePrototype {
    QRegularExpression pattern;
    formatKind kind;
};

// The keywords in their order, blank-separated.
const char* const keywords = "while пока for для to по do цикл break прервать enddo конеццикла если "
                             "тогда иначеесли иначе конецесли if then elseif else endif переменная "
                             "перем var процедура конецпроцедуры функция конецфункции procedure "
                             "endprocedure function endfunction истина ложь true false или or и and "
                             "не not return возврат";

// The fixed function names in their order.
const char* const fixedFunctions = "message сообщить StringFromReplace строкаИзФайла StringPartReplace "
                                   "СтрокаЧастьЗаменить FileDelete ФайлУдалить FileExist ФайлСуществует";

// With Unicode properties \b counts Cyrillic letters as word characters; without them "\bесли\b"
// would find no boundary between a blank and "е".
const QRegularExpression::PatternOptions sensitive = QRegularExpression::UseUnicodePropertiesOption;
const QRegularExpression::PatternOptions insensitive = sensitive | QRegularExpression::CaseInsensitiveOption;

QRegularExpression compiled(const QString& pattern, QRegularExpression::PatternOptions options)
{
    QRegularExpression expression(pattern, options);
    // optimize compiles the pattern now instead of at its first matches; copies of the expression
    // share the compiled data.
    expression.optimize();
    return expression;
}

QRegularExpression wholeWord(const QString& word)
{
    // The boundaries keep "по" from matching inside "пол" and "to" inside "total"; escape makes
    // special characters in a name literal.
    return compiled(QStringLiteral("\\b") + QRegularExpression::escape(word) + QStringLiteral("\\b"), insensitive);
}

// Every method of the CONTEXT declaration (not the constants), in declaration order; read
// from the declaration itself, so no context is needed.
void builtinRulesAdd(std::vector<rulePrototype>& rules)
{
    for (const localClassMember* member : localContextUTF8::getClassDeclaration()->members) {
        if (member->exec == nullptr) continue;
        const QString name = QString::fromStdU16String(member->name).trimmed();
        // An empty name would become "\b\b", which matches with length zero at every word
        // boundary, so it gets no rule.
        if (!name.isEmpty()) rules.push_back({wholeWord(name), functionKind});
    }
}

// The rules in their order of application, compiled on first use.
const std::vector<rulePrototype>& rulePrototypes()
{
    // The lambda runs once, when the first highlighter is built, and the reference stays valid
    // afterwards. A method added to the CONTEXT declaration later gets no rule.
    static const std::vector<rulePrototype> rules = [] {
        std::vector<rulePrototype> r;
        // The split keeps empty parts, so the list needs exactly one blank between words, also
        // where its string pieces join.
        for (const QString& word : QString::fromUtf8(keywords).split(QLatin1Char(' ')))
            r.push_back({wholeWord(word), keywordKind});
        // Case matters and only letters may follow the Q: "QLabel" matches, "qlabel" and "Q3" do
        // not.
        r.push_back({compiled(QStringLiteral("\\bQ[A-Za-zА-Яа-яЁё]+\\b"), sensitive), classKind});
        for (const QString& name : QString::fromUtf8(fixedFunctions).split(QLatin1Char(' ')))
            r.push_back({wholeWord(name), functionKind});
        builtinRulesAdd(r);
        // Each character is a rule of its own, so "<=" is coloured by two matches; "(", "+" and
        // "*" need the escape to be literal.
        for (QChar op : QStringLiteral("()+-*<>=,;"))
            r.push_back({compiled(QRegularExpression::escape(QString(op)), insensitive), operatorKind});
        // The quotation rules come last, so a keyword or operator inside quotes loses its red and
        // takes the quotation format.
        r.push_back({compiled(QStringLiteral("\".*\""), sensitive), quotationKind});
        r.push_back({compiled(QStringLiteral("'.*'"), sensitive), quotationKind});
        return r;
    }();
    return rules;
}

QTextCharFormat formatMake(Qt::GlobalColor colour, bool bold, bool italic)
{
    QTextCharFormat format;
    format.setForeground(QBrush(colour));
    if (bold) format.setFontWeight(QFont::Bold);
    if (italic) format.setFontItalic(true);
    return format;
}

} // namespace

// The base class makes the document the highlighter's parent, so the document deletes it.
localVclPrgTextHighlighter::localVclPrgTextHighlighter(QTextDocument* document) : QSyntaxHighlighter(document)
{
    keywordFormat = formatMake(Qt::red, false, false);
    classFormat = formatMake(Qt::darkMagenta, true, false);
    commentFormat = formatMake(Qt::darkGreen, false, true);
    quotationFormat = formatMake(Qt::black, false, false);
    operatorFormat = formatMake(Qt::red, false, true);
    functionFormat = formatMake(Qt::red, false, true);
    const QTextCharFormat* formats[] = {&keywordFormat, &classFormat, &functionFormat, &operatorFormat,
                                        &quotationFormat};
    // The formats are copied into the rules: they must be complete before this loop, and changing
    // a member such as keywordFormat later does not alter the rules. commentFormat is not in the
    // array because highlightBlock applies it directly.
    for (const rulePrototype& rule : rulePrototypes()) highlightingRules.append({rule.pattern, *formats[rule.kind]});
    static const QRegularExpression start = compiled(QStringLiteral("//"), sensitive);
    static const QRegularExpression end = compiled(QStringLiteral("[^\\n]*"), sensitive);
    commentStartExpression = start;
    commentEndExpression = end;
}

// Each rule over the whole line (a later rule wins on shared characters), then the comment
// from the first "//" over everything: the end expression "[^\n]*" always matches, so a
// comment ends with its line and no block passes a state on.
void localVclPrgTextHighlighter::highlightBlock(const QString& text)
{
    for (const highlightingRule_t& rule : highlightingRules) {
        QRegularExpressionMatchIterator matches = rule.pattern.globalMatch(text);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            // setFormat replaces the earlier format instead of merging with it, so not even bold
            // or italic survives from a rule that is overwritten.
            setFormat(match.capturedStart(), match.capturedLength(), rule.format);
        }
    }
    // Qt goes on to the next block when a block's state changes; with the constant 0 an edit
    // normally reformats just the lines it touched.
    setCurrentBlockState(0);
    const int start = text.indexOf(commentStartExpression);
    // In "x=1; // если" the start is 5 and the match ends at 12, so 7 characters are formatted. A
    // start of -1 means the line has no comment.
    if (start >= 0) setFormat(start, commentEndExpression.match(text, start).capturedEnd() - start, commentFormat);
}

void localVCL::highlighterTest()
{
    QTextEdit* edit = new QTextEdit();
    QFont font(QStringLiteral("Courier"), 10);
    font.setFixedPitch(true);
    edit->setFont(font);
    // No pointer is kept, as the document owns the highlighter. It is attached before the text is
    // set, so setting the text triggers the highlighting.
    new localVclPrgTextHighlighter(edit->document());
    QFile file(QStringLiteral("test.prgS"));
    // The name is relative to the current working directory. A missing file, a folder of that name
    // or a failed open leads to the built-in sample.
    if (QFileInfo(file).isFile() && file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        edit->setPlainText(QString::fromUtf8(file.readAll()));
    } else {
        // The sample covers keywords in mixed case, a quotation, operators and a fixed function
        // name, but has no comment line.
        edit->setPlainText(QStringLiteral("пол=создатьОбъект(\"Справочник.Товары\");\n"
                                          "пол.выбратьЭлементы();\n"
                                          "если 1=пол.выбран() тогда\n"
                                          "  сообщить(пол.наименование);\n"
                                          "конецЕсли;\n"
                                          "возврат 1;\n"
                                          "\n\n\n"));
    }
    localVCL::showWidgetTitled(edit, QCoreApplication::translate("localVCL", "Проба подсветки").toStdU16String(), false);
}
