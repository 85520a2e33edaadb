#pragma once

#include <QObject>

class QAction;
class QWidget;

namespace quillmere {

// Every command of the main window, with its captions, hints and short
// cuts. The actions are children of the window and carry the command names
// as object names.
struct ActionList1
{
    QAction *Help = nullptr;
    QAction *Bold = nullptr;
    QAction *Italic = nullptr;
    QAction *UnderLine = nullptr;
    QAction *StrikeOut = nullptr;
    QAction *ClearStyle = nullptr;
    QAction *OptionsDialog = nullptr;
    QAction *About = nullptr;
    QAction *TextRefresh = nullptr;
    QAction *SearchDialog = nullptr;
    QAction *FilterCharacters = nullptr; // the Installed list narrowed to families with given characters
    QAction *SampleTextEdit = nullptr; // to the sample text field of a list page
    QAction *CopyCharacter = nullptr;
    QAction *NextFont = nullptr;
    QAction *PreviousFont = nullptr;
    QAction *IncFontSize = nullptr;
    QAction *DecFontSize = nullptr;
    QAction *ShowSelected = nullptr;
    QAction *ShowZoom = nullptr;
    QAction *ShowCharMap = nullptr;
    QAction *ShowInfo = nullptr;
    QAction *ShowRepertoire = nullptr; // every character of the current face
    QAction *LeftChar = nullptr;
    QAction *RightChar = nullptr;
    QAction *UpChar = nullptr;
    QAction *DownChar = nullptr;
    QAction *ExportSelected = nullptr; // the Selected list to a text file
    QAction *ImportSelected = nullptr; // names of a text file into the Selected list
    QAction *Proof = nullptr;       // a proof printed or saved as PDF
    QAction *Promo1 = nullptr;
    QAction *Promo2 = nullptr;

    // Creates the actions on window (which makes their short cuts live).
    void create(QWidget *window);
};

} // namespace quillmere
