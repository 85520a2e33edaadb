// Font files opened without being installed (command line, a later start,
// drops, the Open dialog), and installing them for the person.
#include "ui/TFormDrumo.h"

#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FontCursor.h"
#include "platform/FontInstall.h"
#include "platform/Trash.h"
#include "ui/FilesWindow.h"
#include "ui/OpenedFacesModel.h"
#include "ui/UserPrompts.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QRawFont>

#include <algorithm>

namespace quillmere {

namespace {

// Each pattern stands in lower and upper case, so a dialog that matches case exactly still lists
// FONT.TTF; a mixed spelling such as Font.Ttf may then need the "All files" entry.
const QString FontFileFilter =
    QStringLiteral("Font files (*.ttf *.otf *.ttc *.otc *.woff *.woff2 *.TTF *.OTF *.TTC *.OTC *.WOFF *.WOFF2);;All files (*)");

} // namespace

// Entry point shared by the Open dialog, drops on either window and the files window's requests.
// Each path is opened on its own, so one bad file does not stop the others.
void TFormDrumo::openFontFiles(const QStringList &paths)
{
    // The files that cannot be opened are named with their reasons, all in
    // one message once the others are open; nothing else changes for them.
    QList<FileFailure> failures;
    for (const QString &path : paths) {
        OpenedFontFile file = openFontFile(path);
        // Skipped before the list is searched: when a file already open fails to open again, its
        // earlier entry stays as it was.
        if (!file.ok()) {
            failures.push_back({file.path, file.reason});
            continue;
        }
        // The path held in the result is compared, not the one passed in. With A and B open,
        // opening A again gives A, B with A's contents replaced in its old place, not A, B, A.
        const auto same = std::find_if(m_openedFiles.begin(), m_openedFiles.end(),
                                       [&](const OpenedFontFile &known) { return known.path == file.path; });
        if (same != m_openedFiles.end())
            *same = std::move(file); // opened again: read anew
        else
            m_openedFiles.push_back(std::move(file));
    }
    showOpenedFiles();
    m_env.prompts->reportNotOpened(this, failures);
}

// Brings the model, the cursor and the files window into line with m_openedFiles. Whatever changes
// that list must call this afterwards, as the close handlers below do.
void TFormDrumo::showOpenedFiles()
{
    // Read before the lists change: setOpened may move the cursor to another source, and the page
    // on show must be redrawn in that case too.
    const bool wasSource = m_cursor->CurrentFromOpened();
    m_openedFaces->assign(m_openedFiles);
    // The current face follows its row; with the last file closed the
    // Installed list is the source again.
    m_cursor->setOpened(m_openedFaces->families());
    if (wasSource)
        currentPage()->showPage();
    // The window is made when the first file is opened and kept from then on, so these connections
    // are made once and a request is never handled twice.
    if (!m_filesWindow) {
        if (m_openedFiles.empty())
            return;
        m_filesWindow = new FilesWindow(m_openedFaces, this);
        connect(m_filesWindow, &FilesWindow::faceChosen, this, [this](int row) { chooseOpenedFace(row, false); });
        connect(m_filesWindow, &FilesWindow::faceActivated, this, [this](int row) { chooseOpenedFace(row, true); });
        connect(m_filesWindow, &FilesWindow::openRequested, this, &TFormDrumo::OpenFileExecute);
        connect(m_filesWindow, &FilesWindow::pathsDropped, this, &TFormDrumo::openFontFiles);
        connect(m_filesWindow, &FilesWindow::installRequested, this, &TFormDrumo::installOpenedFile);
        connect(m_filesWindow, &FilesWindow::closeRequested, this, [this](int file) {
            // An index outside the list removes nothing, but the refresh below still runs.
            if (file >= 0 && file < int(m_openedFiles.size()))
                m_openedFiles.erase(m_openedFiles.begin() + file);
            showOpenedFiles();
        });
        connect(m_filesWindow, &FilesWindow::closeAllRequested, this, [this] {
            m_openedFiles.clear();
            showOpenedFiles();
        });
    }
    // Hidden, not deleted: the next opened file shows the same window with its connections intact.
    if (m_openedFiles.empty()) {
        m_filesWindow->hide();
        return;
    }
    m_filesWindow->show();
    m_filesWindow->raise();
    m_filesWindow->activateWindow();
}

bool TFormDrumo::isOpenedFace(const std::string &family) const
{
    return m_openedFaces->rowOfFamily(family) >= 0;
}

// Gives nothing for a family that is not among the opened files.
std::optional<InfoPage::OwnReport> TFormDrumo::openedFaceReport(const std::string &family) const
{
    const auto opened = m_openedFaces->fileOf(family);
    if (!opened)
        return std::nullopt;
    // The entry passed in is ignored; coverage is looked up by family, which is captured by value
    // so that the callable does not depend on the caller's reference.
    const auto extras = [this, family](const FontFileEntry &) {
        return coverageLines(m_openedFaces->coverage(family));
    };
    return InfoPage::OwnReport{openedFileReport(opened->first, opened->second, extras), opened->first.path};
}

// With show false, a choice redraws the current page from the Zoom tab onwards and does nothing on
// the tabs before it. With show true, it moves from those tabs to Zoom and also brings the main
// window forward.
void TFormDrumo::chooseOpenedFace(int row, bool show)
{
    // The lists tabs show their own list's font: a face chosen there is
    // shown on the Zoom tab only when asked.
    const bool onList = PageControl1->currentIndex() < ZoomPageIndex;
    if (onList && !show)
        return;
    // The cursor moves first, so that the page shown next reads the new face.
    m_cursor->selectOpened(row);
    if (onList)
        PageControl1->setCurrentIndex(ZoomPageIndex);
    else
        currentPage()->showPage();
    if (show) {
        raise();
        activateWindow();
    }
}

void TFormDrumo::OpenFileExecute()
{
    // m_chooseFiles, when set, stands in for the dialog. An empty list, as after a cancelled
    // dialog, changes nothing.
    const QStringList paths = m_chooseFiles ? m_chooseFiles()
                                            : QFileDialog::getOpenFileNames(this, QStringLiteral("Open font files"),
                                                                            QString(), FontFileFilter);
    if (!paths.isEmpty())
        openFontFiles(paths);
}

void TFormDrumo::installOpenedFile(int fileIndex)
{
    if (fileIndex < 0 || fileIndex >= int(m_openedFiles.size()))
        return;
    const OpenedFontFile &file = m_openedFiles[std::size_t(fileIndex)];
    const QString folder = userFontFolderPath();
    const QString name = QFileInfo(file.path).fileName();
    // The first try names no policy. Only when it reports NameTaken is the person asked, and the
    // answer decides the policy of the second try; Cancel leaves before anything is refreshed.
    InstallResult result = installFont(file.data, name, folder);
    if (result.status == InstallStatus::NameTaken) {
        const auto answer = m_env.prompts->askNameTaken(this, result.installedPath);
        if (answer == UserPrompts::NameTakenAnswer::Cancel)
            return;
        result = installFont(file.data, name, folder,
                             answer == UserPrompts::NameTakenAnswer::Replace ? NameTaken::Replace : NameTaken::KeepBoth);
    }
    // Tests whichever try came last, since the second overwrites the result of the first.
    if (result.status == InstallStatus::Failed) {
        m_env.prompts->fileError(this, file.path, result.message());
        return;
    }
    // Other programs see it at once; the Installed list takes it in now.
    if (m_fontconfig)
        m_fontconfig->refreshFolderCache(folder);
    // Must come before the family is looked up, or a newly installed one would have no row yet.
    refreshInstalledFamilies();
    // The size is needed only to construct the font; the family name does not depend on it.
    const QString family = QRawFont(file.data, 12).familyName();
    const int row = m_installedFamilies->indexOf(family.toStdString());
    // The new font becomes current unless the person is working from the Selected list or its
    // family has no row.
    if (row >= 0 && !m_cursor->CurrentFromSelected()) {
        m_cursor->selectInstalled(row);
        currentPage()->showPage();
    }
    m_env.prompts->inform(this, result.status == InstallStatus::AlreadyInstalled
                                    ? QStringLiteral("%1 is already installed as %2.").arg(name, result.installedPath)
                                    : QStringLiteral("%1 is installed as %2.").arg(name, result.installedPath));
}

// All or nothing: one face outside the person's font folder empties the result. A family with its
// regular file in that folder and its bold in a system folder therefore gives no files and cannot
// be removed from here.
QStringList TFormDrumo::userFontFiles(const std::string &family) const
{
    if (!m_fontconfig || family.empty())
        return {};
    const QString folder = userFontFolderPath();
    QStringList files;
    for (const FaceInfo &face : m_fontconfig->facesOfFamily(family)) {
        const QString path = QFile::decodeName(QByteArray::fromStdString(face.path));
        if (!isRegularFileInside(path, folder))
            return {};
        // Several faces can share one file: a collection with four faces of the family is listed
        // once.
        if (!files.contains(path))
            files << path;
    }
    return files;
}

// Uses the same query as the command itself, so the menu item shows only when there are files to
// remove.
void TFormDrumo::updateRemoveUserFont()
{
    MI_RemoveUserFont->setVisible(!userFontFiles(m_cursor->CurrentFontName()).isEmpty());
}

void TFormDrumo::RemoveUserFontExecute()
{
    const std::string family = m_cursor->CurrentFontName();
    const QStringList files = userFontFiles(family);
    if (files.isEmpty())
        return;
    const TrashResult result = moveFontsToTrash(files, userFontFolderPath());
    // No return here: files moved before the failure are gone from the folder, so the caches and
    // the list must still be refreshed for them.
    if (!result.ok())
        m_env.prompts->fileError(this, result.failedPath, result.message());
    if (result.trashed.isEmpty())
        return;
    // The files may lie in different subfolders, so each one's own folder is refreshed, and once
    // only: two files in one folder and a third in another make two refreshes.
    if (m_fontconfig) {
        QStringList folders;
        for (const QString &file : result.trashed) {
            if (const QString folder = QFileInfo(file).absolutePath(); !folders.contains(folder))
                folders << folder;
        }
        for (const QString &folder : std::as_const(folders))
            m_fontconfig->refreshFolderCache(folder);
    }
    refreshInstalledFamilies();
}

void TFormDrumo::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt delivers the drop only if the drag was accepted on entry, so a drag without usable paths
    // is left unaccepted.
    if (!droppedPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TFormDrumo::dropEvent(QDropEvent *event)
{
    const QStringList paths = droppedPaths(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    openFontFiles(paths);
}

} // namespace quillmere
