# The whole road of a first start, on every device profile: the intro, the update check (no
# server: its alert), the terms agreement on the first screen (decline and its alert, the privacy
# page through the parental gate into the full-screen web view and back, the second page, accept),
# the information pages with their tabs and a link from a page through the gate to the maker's
# site and back, the parents' settings, Play, level 1 played through both games, and the level
# menu with level 2 open. first_road.restart starts again on the same storage and finds it all
# kept. (The tips pop-up is switched off in the game; tests/app/menus covers it.)
# devices: tablet phone tallphone
frames 1
until-label startappiphone 2000
advance 1800
screenshot 01-intro.png
until-label update 10000
frames 2
screenshot 02-update-check.png
until-label mommyMenu1 15000
expect-trace content update finished with code 10
advance 1500
expect-setting AcceptLicence 0
screenshot 03-terms.png
tap-name theTabs/mcDecline
advance 300
expect-trace system alert [Terms of Use]
expect-named alertBoard/alertTitle
screenshot 03-decline-alert.png
# The alert is drawn in the frame: a tap on the menu below it does nothing, its button answers it.
tap-name theTabs/linktoprivacy
advance 300
expect-named alertVeil
tap-name alertButton0
advance 300
advance 300
expect-setting AcceptLicence 0
tap-name theTabs/linktoprivacy
advance 300
screenshot 04-gate.png
gate-answer right
advance 600
expect-trace web view: page https://www.quorbit-games.example/en_US/privacy/index.html
screenshot 05-privacy-page.png
tap-name thewebComponent/webController/buttonBack
advance 600
expect-trace web view: closed
tap-name theTabs/theCloseButton
advance 1000
screenshot 06-terms-second-page.png
tap-name theTabs/mcAccept
advance 1500
expect-setting AcceptLicence 1
screenshot 07-main-menu.png
tap-name info
advance 1000
screenshot 08-play-tips.png
tap-name theTabs/tab2
advance 1000
screenshot 09-about.png
tap-name webview/makers-site
advance 300
gate-answer right
advance 600
expect-trace web view: page https://www.quorbit-games.example/en_US/index.html
screenshot 10-makers-site.png
tap-name thewebComponent/webController/buttonBack
advance 600
screenshot 11-about-again.png
tap-name theTabs/tab3
advance 1000
screenshot 12-privacy-tab.png
key back
advance 600
tap-name thesettingsButton
advance 600
screenshot 13-settings.png
key back
advance 600
expect-label mommyMenu1
tap-name playGame1
until-label levelMenu 10000
advance 8000
screenshot 14-level-menu.png
tap-name segment1
until-label game 15000
advance 4500
maze-until ready 40000
maze-solve
maze-go
maze-until ready 40000
maze-solve
maze-go
maze-until ready 40000
maze-solve
screenshot 15-maze.png
maze-go
maze-until feeding 40000
feed-until ready 30000
feed right 1
feed-until ready 40000
feed right 1
feed-until ready 40000
screenshot 16-feeding.png
feed right 1
feed-until ended 40000
until-label levelMenu 20000
advance 3000
screenshot 17-level-two-open.png
expect-setting maxLevel 2
