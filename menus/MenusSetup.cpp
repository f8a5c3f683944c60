/*
 * Registers the function that shows the bridge's invitation notice.
 */
#include "menus/MenusSetup.h"

#include "bridge/hNetworkMessage.h"
#include "menus/NoticeLayer.h"

void installMenuHooks()
{
    hNetworkMessage::SharedInstance()->setInviteNoticeFactory([] { NoticeLayer::showInvitation(); });
}
