/*
 * Registers a global test environment that creates the QApplication before the first test and
 * deletes it after the last.
 */
#include <QApplication>
#include <gtest/gtest.h>

namespace {

// One QApplication for the whole suite; tests run under the offscreen platform.
class QtAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // QApplication keeps referring to argc and argv after its constructor, so they are static
        // and outlive this call.
        static int argc = 1;
        static char name[] = "test_transport";
        static char* argv[] = {name, nullptr};
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = new QApplication(argc, argv);
        QApplication::setStyle("Fusion");
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

} // namespace
