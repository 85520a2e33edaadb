// The main window's data files: "QLMR.cfg", "Selected.cfg" and the side
// file of the sample text, "Quillmere.ini".
#include "ui/mainwindow/TFormDrumo.h"

#include "fontlist/FamilyListModel.h"
#include "fontlist/FontCursor.h"
#include "fontlist/SelectedListTransfer.h"
#include "platform/files/AtomicFile.h"
#include "settings/SampleTextSetting.h"
#include "ui/pages/FontListView.h"
#include "ui/pages/ListPage.h"
#include "ui/application/SampleTextStore.h"
#include "ui/application/UserPrompts.h"

#include <QDir>
#include <QFileDialog>

namespace quillmere {

namespace {
// A Selected list beyond this is not a list a person keeps; reading stops.
constexpr qint64 MaxSelectedFileBytes = 16 * 1024 * 1024;

QByteArray toByteArray(std::span<const std::byte> bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}
} // namespace

void TFormDrumo::LoadSettings()
{
    const QString path = settingsPath();
    const AtomicFile::ReadResult file = AtomicFile::read(path, TConfigRecord::Size);
    if (file.status == AtomicFile::ReadStatus::Error) {
        // A file that exists but cannot be read is not a missing file: go on
        // with the defaults in memory and never overwrite it unasked.
        m_settingsState = FileState::AskBeforeReplace;
        m_config.SetDefaultSettings(m_env.programFolder.toStdString());
        m_env.prompts->fileError(this, path, file.reason);
        return;
    }
    const auto record = TConfigRecord::fromBytes(std::as_bytes(std::span(file.data.constData(), std::size_t(file.data.size()))));
    if (record)
        m_config = *record;
    if (!record || !m_config.isValid())
        WriteDefaultSettings();
}

void TFormDrumo::WriteDefaultSettings()
{
    m_config.SetDefaultSettings(m_env.programFolder.toStdString());
    const QString path = settingsPath();
    const QString error = AtomicFile::replace(path, toByteArray(m_config.bytes()));
    if (!error.isEmpty())
        m_env.prompts->fileError(this, path, error);
}

void TFormDrumo::SaveSettings()
{
    m_config.prepareForSave();
    m_config.setColWidthAll(m_installedPage->view()->columnWidth(0));
    m_config.setColWidthSel(m_selectedPage->view()->columnWidth(0));
    writeDataFile(settingsPath(), toByteArray(m_config.bytes()), m_settingsState);
}

void TFormDrumo::LoadSelectedList()
{
    const QString path = selectedPath();
    const AtomicFile::ReadResult file = AtomicFile::read(path, MaxSelectedFileBytes);
    if (file.status == AtomicFile::ReadStatus::Missing) {
        const QString error = AtomicFile::replace(path, {});
        if (!error.isEmpty())
            m_env.prompts->fileError(this, path, error);
        return;
    }
    std::string_view bytes(file.data.constData(), std::size_t(file.data.size()));
    const bool complete = file.status == AtomicFile::ReadStatus::Ok && !file.truncated;
    if (!complete) {
        // Keep the entries read so far: the lines that ended before the error.
        const auto lastLineEnd = bytes.rfind('\n');
        bytes = lastLineEnd == std::string_view::npos ? std::string_view{} : bytes.substr(0, lastLineEnd + 1);
    }
    m_selectedModel->assign(SelectedList::parse(bytes));
    if (!complete) {
        m_selectedState = FileState::AskBeforeReplace;
        m_env.prompts->fileError(this, path,
                                 file.truncated ? QStringLiteral("The file is larger than 16 MB.") : file.reason);
    }
}

void TFormDrumo::SaveSelectedList()
{
    const std::string bytes = m_selectedFonts.serialise();
    writeDataFile(selectedPath(), QByteArray(bytes.data(), qsizetype(bytes.size())), m_selectedState);
}

void TFormDrumo::LoadSampleText()
{
    const QString path = sampleTextPath();
    const QString damage = m_sampleText->load(AtomicFile::read(path, SampleTextSetting::MaxFileBytes));
    if (!damage.isEmpty())
        m_env.prompts->fileError(this, path, damage);
}

void TFormDrumo::SaveSampleText()
{
    // Written only when the text changed: a person who never types one gets
    // no file, and a damaged file stays unless a new text would replace it.
    const std::optional<QByteArray> file = m_sampleText->fileToSave();
    if (file && writeDataFile(sampleTextPath(), *file,
                              m_sampleText->damaged() ? FileState::AskBeforeReplace : FileState::Normal))
        m_sampleText->saved(*file);
}

bool TFormDrumo::writeDataFile(const QString &path, const QByteArray &bytes, FileState state)
{
    if (state == FileState::AskBeforeReplace && !m_env.prompts->confirmReplace(this, path))
        return false;
    for (;;) {
        const QString error = AtomicFile::replace(path, bytes);
        if (error.isEmpty())
            return true;
        if (!m_env.prompts->retrySave(this, path, error))
            return false;
    }
}

QString TFormDrumo::choosePath(PathRequest request)
{
    if (m_choosePath)
        return m_choosePath(request);
    const QString texts = QStringLiteral("Text files (*.txt);;All files (*)");
    switch (request) {
    case PathRequest::ExportList:
        return QFileDialog::getSaveFileName(this, QStringLiteral("Export Selected List"),
                                            QDir::home().filePath(QStringLiteral("Selected fonts.txt")), texts);
    case PathRequest::ImportList:
        return QFileDialog::getOpenFileName(this, QStringLiteral("Import into Selected List"), QString(), texts);
    case PathRequest::ProofPdf:
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save Proof as PDF"),
                                            QDir::home().filePath(QStringLiteral("Proof.pdf")),
                                            QStringLiteral("PDF files (*.pdf)"));
    }
    return {};
}

void TFormDrumo::ExportSelectedExecute()
{
    const QString path = choosePath(PathRequest::ExportList);
    if (path.isEmpty())
        return;
    const std::string text = SelectedListTransfer::exportText(m_selectedFonts);
    // Through the atomic writer: an old file is replaced whole or not at
    // all, and a link is followed only to a regular file.
    const QString error =
        AtomicFile::replace(path, QByteArray(text.data(), qsizetype(text.size())), AtomicFile::sharedFileMode());
    if (!error.isEmpty())
        m_env.prompts->fileError(this, path, error);
}

void TFormDrumo::ImportSelectedExecute()
{
    const QString path = choosePath(PathRequest::ImportList);
    if (path.isEmpty())
        return;
    // One byte past the cap tells a file that is too large from one that
    // fits; nothing more of it is read.
    const AtomicFile::ReadResult file = AtomicFile::read(path, qint64(SelectedListTransfer::MaxFileBytes) + 1);
    if (file.status != AtomicFile::ReadStatus::Ok) {
        m_env.prompts->fileError(this, path,
                                 file.status == AtomicFile::ReadStatus::Missing ? QStringLiteral("No such file.") : file.reason);
        return;
    }
    const std::string_view bytes(file.data.constData(), std::size_t(file.data.size()));
    const SelectedListTransfer::ImportResult result =
        SelectedListTransfer::importNames(bytes, m_selectedFonts, [this](std::string_view name) {
            return m_installedFamilies && m_installedFamilies->indexOf(name) >= 0;
        });
    if (!result.error.empty()) {
        m_env.prompts->fileError(this, path, QString::fromStdString(result.error));
        return;
    }
    m_cursor->appendToSelected(result.added);
    m_env.prompts->inform(this, QString::fromStdString(result.message()));
}

} // namespace quillmere
