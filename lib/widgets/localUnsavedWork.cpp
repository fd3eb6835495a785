// localUnsavedWork: the guard of the documents shown: titles, the save question, and the
// recovery copies (written whole through the file writer, one file per document).
#include "widgets/localUnsavedWork.h"

#include <QApplication>
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include "base/localDialogSeam.h"
#include "base/localFileWrite.h"
#include "base/localStd.h"
#include "base/localString.h"
#include "widgets/localProgramRun.h"

namespace {

// Keeps one entry per registered document: its frame window, its modified state and the path of
// its recovery copy. After documentAdd, close events of the frame pass through eventFilter to
// closeAsk, while a timer runs recoveryWriteDue to write the copies that are due. documentChanged
// brings title, flags and copy into line with the document. recoveryOffer hands copies left by
// ended processes to the caller's restore function, and a restored document takes over the copy's
// file.
constexpr int copyIntervalMs = 30 * 1000;  // a crash loses at most this much typing
const char copyHeader[] = "lumra recovery 1\n"; // then kind, the percent-encoded name, the text
const char copySuffix[] = ".recovery";

std::u16string tr16(const char* text)
{
    return QCoreApplication::translate("localUnsavedWork", text).toStdU16String();
}

std::string osName(const std::u16string& name) { return localStd::fileNameAsStdStringForOsOperations(name); }

// The copy's bytes: header, kind, name (percent-encoded: one line whatever it holds), text.
std::string copyBytes(const std::u16string& kind, const std::u16string& name, const std::u16string& text)
{
    // Only the name needs encoding: the text comes last and runs to the end of the file, so it may
    // hold line feeds.
    const QByteArray encodedName = QString::fromStdU16String(name).toUtf8().toPercentEncoding();
    return std::string(copyHeader) + QString::fromStdU16String(kind).toStdString() + '\n' +
           encodedName.toStdString() + '\n' + QString::fromStdU16String(text).toStdString();
}

// A copy file read back; false for a file that is no copy.
bool copyRead(const QString& path, localRecoveryCopy& copy)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith(copyHeader)) return false;
    // The header has 17 bytes and the array 18 with its closing zero, so the kind starts at 17; a
    // kind of four letters ends at 21 and the name starts at 22.
    const qsizetype kindStart = static_cast<qsizetype>(sizeof(copyHeader) - 1);
    const qsizetype kindEnd = bytes.indexOf('\n', kindStart);
    const qsizetype nameEnd = kindEnd < 0 ? -1 : bytes.indexOf('\n', kindEnd + 1);
    // A file cut off before the end of its name line is refused here, before any field of copy is
    // filled.
    if (nameEnd < 0) return false;
    copy.path = path.toStdString();
    copy.kind = QString::fromUtf8(bytes.mid(kindStart, kindEnd - kindStart)).toStdU16String();
    copy.name = QString::fromUtf8(QByteArray::fromPercentEncoding(bytes.mid(kindEnd + 1, nameEnd - kindEnd - 1)))
                    .toStdU16String();
    copy.text = QString::fromUtf8(bytes.mid(nameEnd + 1)).toStdU16String();
    return true;
}

// The process that wrote "PID-N.recovery" still runs (another morvane): its copies are its own.
bool writerAlive(const QString& fileName)
{
    bool ok = false;
    // The part before the first hyphen is the process number: "4321-2.recovery" gives 4321.
    const long pid = fileName.section(QLatin1Char('-'), 0, 0).toLong(&ok);
    // To kill, zero and negative numbers mean process groups, so they must not get that far.
    if (!ok || pid <= 0) return false;
    if (pid == static_cast<long>(getpid())) return true;
    // Signal 0 delivers nothing and only tests for the process; EPERM means it exists but belongs
    // to another user.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool folderMake(const std::u16string& folder)
{
    const std::string path = osName(folder);
    if (!QDir().mkpath(QString::fromStdString(path))) return false;
    // Done on each call, so a folder that already existed is narrowed to its owner as well.
    chmod(path.c_str(), 0700); // texts of the user's files
    return true;
}

} // namespace

std::u16string localUnsavedWork::recoveryFolder =
    localStd::userFilePathGet(localStd::binaryPathAsStdWString(), u"recovery", localStd::userFileKind::state);

// The guard lives as long as the application; documents ending after it find none.
QPointer<localUnsavedWork>& guardHeld()
{
    static QPointer<localUnsavedWork> guard;
    return guard;
}

localUnsavedDocument::~localUnsavedDocument()
{
    // documentRemove uses only the address and the entry's stored state; keep it from calling the
    // document, whose destruction is already under way.
    if (localUnsavedWork* guard = guardHeld().data()) guard->documentRemove(this);
}

localUnsavedWork::localUnsavedWork(QObject* parent) : QObject(parent)
{
    QTimer* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &localUnsavedWork::recoveryWriteDue);
    timer->start(copyIntervalMs);
}

localUnsavedWork* localUnsavedWork::get()
{
    QPointer<localUnsavedWork>& guard = guardHeld();
    // The guard is a child of the application object and is deleted with it; the QPointer then
    // reads null.
    if (guard.isNull()) guard = new localUnsavedWork(QCoreApplication::instance());
    return guard.data();
}

QWidget* localUnsavedWork::frameOf(QWidget* widget)
{
    // An MDI subwindow is met before the main window around it, so title and close question belong
    // to the document's own frame.
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w) != nullptr || w->isWindow()) return w;
    return widget;
}

localUnsavedWork::entry* localUnsavedWork::entryOf(const localUnsavedDocument* document)
{
    // The pointer leads to the stored entry itself, so it must not be used after documentRemove
    // has erased that entry.
    for (entry& e : entries)
        if (e.document == document) return &e;
    return nullptr;
}

bool localUnsavedWork::holds(const localUnsavedDocument* document) const
{
    for (const entry& e : entries)
        if (e.document == document) return true;
    return false;
}

std::vector<localUnsavedDocument*> localUnsavedWork::documents() const
{
    // A separate list, so allCloseAsk and recoveryWriteDue hold no iterator into entries while
    // document code runs.
    std::vector<localUnsavedDocument*> list;
    for (const entry& e : entries) list.push_back(e.document);
    return list;
}

void localUnsavedWork::documentAdd(localUnsavedDocument* document)
{
    if (entryOf(document) != nullptr) return;
    QWidget* frame = frameOf(document->documentWidget());
    // The frame's title is read before documentChanged replaces it; titleShow falls back on it
    // when the document gives no title.
    entries.push_back({document, frame, frame->windowTitle().toStdU16String(), std::string(), false, false});
    frame->installEventFilter(this);
    documentChanged(document);
}

// The copy of a document that goes while modified is kept: that is what it is for.
void localUnsavedWork::documentRemove(localUnsavedDocument* document)
{
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->document != document) continue;
        if (!it->modified && !it->copyPath.empty()) unlink(it->copyPath.c_str());
        entries.erase(it);
        // documentAdd keeps entries unique, so the walk can end here, and the iterator just erased
        // is not used again.
        return;
    }
}

void localUnsavedWork::titleShow(entry& e)
{
    // The frame may be destroyed before its document; the entry then stays, without a title to
    // set.
    if (e.frame.isNull()) return;
    std::u16string title = e.document->documentTitle();
    if (title.empty()) title = e.baseTitle;
    // The title is built afresh from documentTitle or baseTitle, not from what the frame shows, so
    // the star does not pile up with repeated changes.
    if (e.modified) title += u'*';
    e.frame->setWindowTitle(QString::fromStdU16String(title));
}

void localUnsavedWork::documentChanged(localUnsavedDocument* document)
{
    entry* e = entryOf(document);
    if (e == nullptr) return;
    e->modified = document->documentModified();
    // Only marks the copy as due: the writing is left to the timer, so many changes within one
    // interval cost one write.
    e->copyDue = e->modified;
    titleShow(*e);
    if (!e->modified) recoveryRemove(document);
}

// Ending by SIGINT or SIGTERM asks nothing: the changes go to the recovery copy instead.
bool localUnsavedWork::closeAsk(localUnsavedDocument* document)
{
    // Settling comes before documentModified is read, as in recoveryWriteDue, so the state tested
    // is the settled one.
    document->documentSettle();
    if (!document->documentModified()) return true;
    localUnsavedWork* guard = get();
    if (localProgramRun::endingBySignal()) {
        if (guard->holds(document)) guard->recoveryWrite(document);
        return true;
    }
    std::u16string name = document->documentName();
    if (name.empty()) name = tr16("Новый документ");
    const int answer = localDialogSeam::question(
        name, tr16("Сохранить изменения?"),
        localDialogSeam::answerSave | localDialogSeam::answerDiscard | localDialogSeam::answerCancel,
        localDialogSeam::answerSave);
    if (answer == localDialogSeam::answerSave) {
        // A save that does not succeed counts as a refusal to close, and the document stays open
        // with its changes.
        if (!document->documentSave()) return false;
    } else if (answer == localDialogSeam::answerDiscard) {
        document->documentDiscard();
    } else {
        // Cancel and a box dismissed without an answer both end here.
        return false;
    }
    guard->documentChanged(document); // unmodified now: title plain, copy removed
    // documentChanged removes the copy only when the document reads as unmodified; this removes it
    // whatever the document reports after the answer.
    guard->recoveryRemove(document);
    return true;
}

bool localUnsavedWork::allCloseAsk()
{
    // The first refusal ends the round; documents answered before it stay saved or discarded.
    for (localUnsavedDocument* document : documents())
        if (!closeAsk(document)) return false;
    return true;
}

bool localUnsavedWork::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Close) return false;
    for (entry& e : entries) {
        if (e.frame.data() != watched) continue;
        // False passes the close on to the frame; the true below, with the event ignored, keeps it
        // from the frame.
        if (closeAsk(e.document)) return false;
        event->ignore();
        return true;
    }
    return false;
}

// ---- recovery copies ----

std::string localUnsavedWork::recoveryPathOf(localUnsavedDocument* document) const
{
    for (const entry& e : entries)
        if (e.document == document) return e.copyPath;
    return std::string();
}

void localUnsavedWork::recoveryRemove(localUnsavedDocument* document)
{
    entry* e = entryOf(document);
    if (e == nullptr || e->copyPath.empty()) return;
    unlink(e->copyPath.c_str());
    // With the path empty, the next recoveryWrite picks a new name with the next serial.
    e->copyPath.clear();
}

void localUnsavedWork::recoveryWrite(localUnsavedDocument* document)
{
    entry* e = entryOf(document);
    if (e == nullptr) return;
    if (e->copyPath.empty()) {
        if (!folderMake(recoveryFolder)) return;
        // The process number leads the name because writerAlive reads it back from there. The path
        // is kept, so later writes replace the same file.
        e->copyPath = osName(recoveryFolder) + '/' + std::to_string(getpid()) + '-' + std::to_string(++copySerial) +
                      copySuffix;
    }
    const std::string bytes = copyBytes(document->documentKind(), document->documentName(), document->documentText());
    // After a failed write copyDue stays set, and the next timer round tries again.
    if (localFileWrite::replace(e->copyPath, bytes) == localFileWrite::outcome::ok) e->copyDue = false;
}

void localUnsavedWork::recoveryWriteDue()
{
    for (localUnsavedDocument* document : documents()) {
        entry* e = entryOf(document);
        document->documentSettle();
        e->modified = document->documentModified();
        // A change that came without documentChanged has not set copyDue; the empty path still
        // gets its first copy written. An unchanged document with a current copy is not written
        // again.
        if (!e->modified)
            recoveryRemove(document);
        else if (e->copyDue || e->copyPath.empty())
            recoveryWrite(document);
    }
}

std::vector<localRecoveryCopy> localUnsavedWork::recoveryCopiesFind()
{
    std::vector<localRecoveryCopy> copies;
    QDir folder(QString::fromStdString(osName(recoveryFolder)));
    // QDir::Time puts the newest first, so Reversed offers the oldest copy first.
    const QFileInfoList files =
        folder.entryInfoList({QStringLiteral("*") + QLatin1String(copySuffix)}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo& file : files) {
        localRecoveryCopy copy;
        // Copies of running processes, this one included, and files that are no copies are passed
        // over and stay on disk.
        if (writerAlive(file.fileName()) || !copyRead(file.absoluteFilePath(), copy)) continue;
        copies.push_back(copy);
    }
    return copies;
}

void localUnsavedWork::recoveryOffer(const std::function<localUnsavedDocument*(const localRecoveryCopy&)>& restore)
{
    for (const localRecoveryCopy& copy : recoveryCopiesFind()) {
        const std::u16string name = copy.name.empty() ? tr16("Новый документ") : copy.name;
        const QString when =
            QFileInfo(QString::fromStdString(copy.path)).lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        const int answer = localDialogSeam::question(
            tr16("Восстановление"),
            tr16("Найдена копия несохранённых изменений:\n") + name + u" (" + when.toStdU16String() + u")\n" +
                tr16("Восстановить?"),
            localDialogSeam::answerYes | localDialogSeam::answerNo, localDialogSeam::answerYes);
        if (answer == localDialogSeam::answerNo) {
            unlink(copy.path.c_str());
            continue;
        }
        if (answer != localDialogSeam::answerYes) continue; // closed: offered again next time
        localUnsavedDocument* document = restore(copy);
        // restore must have registered the document through documentAdd, or no entry is found and
        // the copy is not taken over.
        entry* e = document != nullptr ? entryOf(document) : nullptr;
        if (e == nullptr) continue; // not restored: the copy stays
        // The document may already have a copy of its own; it goes, so that one file per document
        // remains.
        if (!e->copyPath.empty()) unlink(e->copyPath.c_str());
        e->copyPath = copy.path; // the restored document's own copy from now on
        // If the restored document reads as unmodified, this call deletes the copy just taken
        // over, so restore has to hand it back marked as modified.
        documentChanged(document);
    }
}
