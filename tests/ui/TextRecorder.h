#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QSize>
#include <QString>
#include <QTextItem>
#include <vector>

namespace zelkomi::ui::testing {

// A paint device that keeps the text of everything drawn on it, and where each run of text
// went, so a test sees the exact characters a widget paints (an elided caption shows up with
// its "…", a clipped one with a run that reaches past the widget's edge).
class TextRecorder : public QPaintDevice {
 public:
  struct Run {
    QString text;
    qreal left = 0;
    qreal width = 0;
    qreal top = 0;     // of the face's ascent above the baseline
    qreal bottom = 0;  // of its descent below it
  };

  explicit TextRecorder(QSize size) : size_(size) {}
  QPaintEngine* paintEngine() const override { return &engine_; }
  const QString& Text() const { return engine_.text; }
  const std::vector<Run>& Runs() const { return engine_.runs; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDepth: return 32;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return 1;
    }
  }

 private:
  struct Engine : QPaintEngine {
    Engine() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    // Shapes and pictures are not looked at.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
      text += item.text();
      // The engine is handed untransformed points: a child's offset within the rendered
      // widget comes on top.
      const QPointF placed = painter()->combinedTransform().map(at);
      runs.push_back({item.text(), placed.x(), item.width(), placed.y() - item.ascent(),
                      placed.y() + item.descent()});
    }
    Type type() const override { return User; }
    QString text;
    std::vector<Run> runs;
  };
  QSize size_;
  mutable Engine engine_;
};

}  // namespace zelkomi::ui::testing
