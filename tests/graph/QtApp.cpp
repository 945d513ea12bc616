// One QApplication for the whole suite; the widgets need it.
#include <QApplication>

#include <gtest/gtest.h>

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!QApplication::instance()) {
            // QApplication keeps references to argc and argv, so they are static and outlive this
            // call.
            static int argc = 1;
            static char name[] = "test_graph";
            static char* argv[] = {name, nullptr};
            app_ = new QApplication(argc, argv);
        }
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

// Registered during static initialisation, before the tests start. GoogleTest takes ownership and
// deletes the environment.
const auto* const registered = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace
