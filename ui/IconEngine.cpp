#include "ui/IconEngine.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

namespace {

class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(QString file) : shared(std::make_shared<Shared>()) {
        shared->file = std::move(file);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        QSize size = rect.size();
        if (painter->device())
            size *= painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(size, mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QPixmap drawn = pixmap(size, mode, state);
        return drawn.isNull() ? QSize() : drawn.size();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const Key key{size.width(), size.height(), mode, state};
        if (auto found = shared->drawn.find(key); found != shared->drawn.end())
            return found->second;
        QPixmap drawn = Draw(size, mode);
        if (!drawn.isNull())
            shared->drawn.emplace(key, drawn);
        return drawn;
    }

    // Not null before it is read: asking must not read it. Every file given is one of the
    // program's own images.
    bool isNull() override { return false; }

    // Copies share the one reading and its drawings.
    QIconEngine* clone() const override { return new SvgIconEngine(*this); }

private:
    using Key = std::tuple<int, int, QIcon::Mode, QIcon::State>;
    struct Shared {
        QString file;
        std::optional<QSvgRenderer> renderer;
        std::map<Key, QPixmap> drawn;
    };

    QPixmap Draw(const QSize& size, QIcon::Mode mode) {
        if (!shared->renderer)
            shared->renderer.emplace(shared->file);
        QSvgRenderer& renderer = *shared->renderer;
        if (!renderer.isValid())
            return QPixmap();
        QSize fitted = renderer.defaultSize();
        if (!fitted.isNull())
            fitted.scale(size, Qt::KeepAspectRatio);
        if (fitted.isEmpty())
            return QPixmap();
        QImage image(fitted, QImage::Format_ARGB32_Premultiplied);
        image.fill(0x00000000);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        QPixmap drawn = QPixmap::fromImage(image);
        // Each state shows the one image; a mode other than normal is the style's rendering of it
        // (a disabled image greyed), as for any icon given only its normal image.
        if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
            if (!generated.isNull())
                drawn = generated;
        }
        return drawn;
    }

    std::shared_ptr<Shared> shared;
};

}  // namespace

QIcon SvgIcon(const QString& file) {
    return QIcon(new SvgIconEngine(file));
}
