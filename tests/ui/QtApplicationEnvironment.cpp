// One QApplication for the whole test run, with the game's own style and face, as the program
// has them.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "ui/InterfaceFont.h"
#include "ui/MenuStyle.h"

namespace {

class QtApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    application_ = std::make_unique<QApplication>(argc_, argv_);
    QApplication::setStyle(new zelkomi::ui::MenuStyle);
    zelkomi::ui::UseInterfaceFont();
  }
  void TearDown() override { application_.reset(); }

 private:
  int argc_ = 1;
  char name_[16] = "zelkomi_ui";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
