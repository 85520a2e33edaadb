#pragma once

#include "fontinfo/InfoReport.h"
#include "ui/pages/Page.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QTextEdit;

namespace quillmere {

struct FaceCoverage;
struct FaceInfo;
class UserPrompts;

// The Info tab: the naming records of the current family's font files,
// then what each face is (format, figures, axes, layout, languages and
// Unicode blocks), reported anew each time the tab is shown. Its tool bar
// shows the file under the view's caret in the file manager or copies its
// path (the first file's while the caret is in the summary).
class InfoPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InfoPage)

public:
    // facesOfFamily: the faces of the files that fontconfig lists under a
    // family's name (FontconfigSource::facesOfFamily), the installed fonts
    // brought up to date with the system first.
    InfoPage(const PageContext &context, std::function<std::vector<FaceInfo>(const std::string &)> facesOfFamily);
    void takeFocus() override;

    // What fontconfig says of a face (FontconfigSource::faceCoverage); while
    // unset, the sections have no languages and Unicode blocks.
    void setFaceCoverage(
        std::function<FaceCoverage(const std::string &family, const std::string &path, int faceIndex)> coverage);
    // The report of a face that is not installed (a font file opened from
    // elsewhere), read from the file as it was opened: its lines and the
    // file's path. None for the installed families.
    struct OwnReport
    {
        InfoLines lines;
        QString path;
    };
    void setOwnReport(std::function<std::optional<OwnReport>(const std::string &family)> report)
    {
        m_ownReport = std::move(report);
    }
    // How a file is shown in the file manager (FileManager::showFile unless
    // replaced); it calls unreachable when no file manager could be reached.
    using FileShower = std::function<void(const QString &path, std::function<void()> unreachable)>;
    void setFileShower(FileShower show);
    // Where the page asks what to do when no file manager answers.
    void setPrompts(UserPrompts *prompts) { m_prompts = prompts; }
    // Off: the report alone, without the faces' sections.
    void setShowsFaceFacts(bool on) { m_showsFacts = on; }

    [[nodiscard]] QAction *showFileAction() const { return m_showFile; }
    [[nodiscard]] QAction *copyPathAction() const { return m_copyPath; }
    // The current family's report as the tab shows it (read anew).
    [[nodiscard]] InfoLines report() const;
    // The file the tool bar's commands act on; empty when the report names none.
    [[nodiscard]] QString currentFilePath() const;

protected:
    void shown() override;

private:
    // The report; the path of an opened file's report in ownPath.
    [[nodiscard]] InfoLines reportLines(QString *ownPath) const;
    QTextEdit *m_view;
    std::function<std::vector<FaceInfo>(const std::string &)> m_facesOfFamily;
    std::function<FaceCoverage(const std::string &, const std::string &, int)> m_coverage;
    void fileManagerUnreachable(const QString &path);

    FileShower m_showFileIn;
    UserPrompts *m_prompts = nullptr;
    std::function<std::optional<OwnReport>(const std::string &)> m_ownReport;
    QAction *m_showFile;
    QAction *m_copyPath;
    bool m_showsFacts = true;
    // Where each file's block or section starts (block number of the view),
    // ascending, with the file's path, as the report's lines name them.
    std::vector<std::pair<int, QString>> m_fileAt;
};

// The languages by name and the largest Unicode blocks of one face.
[[nodiscard]] InfoLines coverageLines(const FaceCoverage &coverage);

} // namespace quillmere
