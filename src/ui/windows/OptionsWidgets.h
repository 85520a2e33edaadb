#pragma once

#include <QColor>
#include <QWidget>

#include <cstdint>

namespace quillmere {

// A rounded rectangle filled with a settings-record colour (red in the low
// byte). It keeps the record's value as it came, high byte and all, so that
// a colour nobody changed goes back into the record unchanged.
class ColorShape final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColorShape)

public:
    ColorShape(const QString &objectName, QSize size, QWidget *parent = nullptr);

    [[nodiscard]] std::uint32_t value() const { return m_value; }
    void setValue(std::uint32_t value);
    // The colour drawn (the high byte is ignored).
    [[nodiscard]] QColor fill() const;

Q_SIGNALS:
    // Any mouse button went down on the shape.
    void pressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    std::uint32_t m_value = 0;
};

// An 80 x 31 picture of a few lines of text set flush left or centred, as
// the alignment page shows its two choices; a click on it emits clicked().
class AlignPicture final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AlignPicture)

public:
    AlignPicture(const QString &objectName, bool centred, QWidget *parent = nullptr);

    static constexpr QSize PictureSize{80, 31};

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_centred;
};

} // namespace quillmere
