#pragma once
#include "dialogs/LSecondaryWindow.h"

#include <QPointF>
#include <array>
#include <cstdint>

class LSlider;
class LValueBox;
class LLabel;
class LLedLamp;
class LXYPlot;

// The static transfer curve of a compressor: three points of the curve, in
// drawing order, and the knee marker, in dB (input, output).
struct CompCurvePoints {
    std::array<QPointF, 3> Curve;
    QPointF Knee;
};
// Threshold slider position (-80..40, half dB steps) and ratio position
// (0..15, 15 the limiter).
CompCurvePoints CompCurve(int thresholdPosition, int ratioPosition);

// One output's compressor: every move is handed to the main window's
// forwarder at once, unless the main window is loading the sliders.
class TfmComp : public LSecondaryWindow {
    Q_OBJECT
    // Readable by name too, for code that knows the window only as a widget.
    Q_PROPERTY(int Channel READ GetChannel WRITE SetChannel)
public:
    explicit TfmComp(QWidget* parent = nullptr);
    void FormCreate();
    void FormShow() override;
    void isThresholdChange(QObject* Sender);
    void isAttackChange(QObject* Sender);
    void isReleaseChange(QObject* Sender);
    void isRatioChange(QObject* Sender);

    // The output (3..6) the dialog edits; 0 until it was first opened.
    int Channel = 0;
    // Set while the main window moves the sliders: texts and curve follow,
    // nothing is forwarded.
    std::uint8_t Loading = 0;
    CompWindowHost Host;
    int GetChannel() const { return Channel; }
    void SetChannel(int channel) { Channel = channel; }
    void SetLoading(bool loading) { Loading = loading ? 1 : 0; }
    // Whether Channel names an output with a compressor; the fill and the
    // lamp leave the dialog alone otherwise.
    bool HasChannel() const { return Channel >= 3 && Channel <= 6; }

    LSlider* isThreshold = nullptr;
    LSlider* isAttack = nullptr;
    LSlider* isRelease = nullptr;
    LSlider* isRatio = nullptr;
    LValueBox* cvdThreshold = nullptr;
    LValueBox* cvdAttack = nullptr;
    LValueBox* cvdRelease = nullptr;
    LValueBox* cvdRatio = nullptr;
    LXYPlot* ipComp = nullptr;
    LLedLamp* ilrCompLed = nullptr;
    LLabel* lbThreshold = nullptr;
    LLabel* lbAttack = nullptr;
    LLabel* lbRelease = nullptr;
    LLabel* lbRatio = nullptr;
    LLabel* lbCompLed = nullptr;

    static QString ThresholdText(int position);
    static QString TimeText(int position);
    static QString RatioText(int position);

private:
    void DrawCurve();
};

inline TfmComp* fmComp = nullptr;
