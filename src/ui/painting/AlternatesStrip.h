#pragma once

#include <QColor>
#include <QPainterPath>
#include <QString>
#include <QWidget>

#include <vector>

namespace quillmere {

// Under the Characters tab's details: the glyphs the face can put in place
// of the selected character (its single and alternate substitutions), each
// drawn from its outline with the feature that reaches it beneath.
class AlternatesStrip final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AlternatesStrip)

public:
    struct Alternate
    {
        QPainterPath outline; // font units, y down, the origin on the baseline
        QString feature;
    };
    explicit AlternatesStrip(QWidget *parent = nullptr);
    // No alternates hides the strip.
    void setAlternates(std::vector<Alternate> alternates, unsigned unitsPerEm, int ascender, int descender,
                       const QColor &text, const QColor &page);
    [[nodiscard]] const std::vector<Alternate> &alternates() const { return m_alternates; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] int cell() const;

    std::vector<Alternate> m_alternates;
    unsigned m_upem = 1000;
    int m_ascender = 800, m_descender = -200;
    QColor m_text{Qt::black}, m_page{Qt::white};
};

} // namespace quillmere
