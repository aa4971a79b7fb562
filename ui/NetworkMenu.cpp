#include "ui/NetworkMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "ui/NetworkTexts.h"
#include "ui/MainWindow.h"
#include "ui/NetworkPlay.h"
#include "ui/Utf8.h"

namespace zelkomi::ui {

void AddNetworkItems(QMenu& menu, NetworkPlay& network) {
  QAction* wait = menu.addAction(FromUtf8(kMenuWaitForPlayer));
  wait->setObjectName(QStringLiteral("WaitForPlayer"));
  QObject::connect(wait, &QAction::triggered, &network, [&network] { network.WaitForPlayer(); });
  QAction* join = menu.addAction(FromUtf8(kMenuJoin));
  join->setObjectName(QStringLiteral("Join"));
  QObject::connect(join, &QAction::triggered, &network, [&network] { network.AskAndJoin(); });
}

void AddNetworkItems(MainWindow& window, NetworkPlay& network) {
  QMenu* menu = window.menuBar()->addMenu(FromUtf8(kMenuOpponent));
  menu->setObjectName(QStringLiteral("OpponentMenu"));
  AddNetworkItems(*menu, network);
}

}  // namespace zelkomi::ui
