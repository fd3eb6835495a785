// Fuzz target: arbitrary bytes as a form file. A file that fails leaves the empty model with
// its reason; one that reads is built on a designer and written with its module, and that
// text, which the reader takes, reads to a model with the same elements and module that
// writes the same bytes again; every element lies within what a screen can show.
// Nothing stays taken in the pool.
#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "forms/localFormLayoutDesigner.h"
#include "forms/localFormMetadata.h"
#include "fuzzPoolMark.h"
#include "qt/fuzzQtStart.h"

namespace {

QString filePath; // the input is written here for the file constructor

std::u16string written(localFormMetadata& form)
{
    const localFormLayoutDesigner designer(&form);
    return designer.formToXmlWithModule(form.moduleText);
}

std::unique_ptr<localFormMetadata> reread(const std::u16string& text)
{
    QDomDocument document;
    if (!document.setContent(QString::fromStdU16String(text))) std::abort(); // our text is XML
    if (document.documentElement().tagName() != QLatin1String("FormMd")) std::abort();
    return std::make_unique<localFormMetadata>(document);
}

bool blank(const std::u16string& text) { return text.find_first_not_of(u" \t\r\n") == std::u16string::npos; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzQtStart(argc, argv);
    filePath = QDir::temp().filePath(QStringLiteral("fuzz_formFile_%1.xml").arg(QCoreApplication::applicationPid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    const poolMark before;
    {
        localFormMetadata first(filePath.toStdU16String());
        if (!first.failure.empty()) {
            if (first.width != 100 || first.height != 100 || !first.widgets.empty() || !first.moduleText.empty())
                std::abort(); // a failure keeps the empty model
        } else {
            const QSize bound = localFormMetadata::sizeBound();
            for (const localFormMetadata::widget_t* w : first.widgets)
                if (std::abs(w->x) > bound.width() || std::abs(w->y) > bound.height() || w->w < 0 || w->h < 0 ||
                    w->w > bound.width() || w->h > bound.height())
                    std::abort(); // read within what a screen can show
            const std::u16string text = written(first);
            if (!localFormMetadata::bytesRefused(QString::fromStdU16String(text).toUtf8()).empty())
                std::abort(); // the writers take what the reader read
            const std::unique_ptr<localFormMetadata> second = reread(text);
            if (second->widgets.size() != first.widgets.size()) std::abort(); // no element lost
            if (second->moduleText != first.moduleText && !blank(first.moduleText)) std::abort();
            if (written(*second) != text) std::abort(); // the same bytes at every save
        }
    }
    if (!(poolMark() == before)) std::abort();
    return 0;
}
