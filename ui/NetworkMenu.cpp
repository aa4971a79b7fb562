/*
 * Adds two items to the opponent menu and ties their triggers to NetworkPlay, which is also the
 * connections' context object, so Qt drops them when it is destroyed.
 */
#include "ui/NetworkMenu.h"

#include <QAction>

#include "ui/NetworkPlay.h"
#include "ui/NetworkTexts.h"
#include "ui/OpponentMenu.h"

namespace zelkomi::ui {

void AddNetworkItems(OpponentMenu& menu, NetworkPlay& network) {
  QAction* wait = menu.AddItem(kMenuWaitForPlayer);
  wait->setObjectName(QStringLiteral("WaitForPlayer"));
  QObject::connect(wait, &QAction::triggered, &network, [&network] { network.WaitForPlayer(); });
  QAction* join = menu.AddItem(kMenuJoin);
  join->setObjectName(QStringLiteral("Join"));
  QObject::connect(join, &QAction::triggered, &network, [&network] { network.AskAndJoin(); });
}

}  // namespace zelkomi::ui
