# The main menu and the parents' area on a fresh start, on every device profile: the terms
# agreement holds the menu until it is accepted (the back key then leaves the app, so it is not
# pressed here); the information pages open and close; the parents' settings page and its
# toggles; the parental gate in front of the maker's page: a wrong code keeps the page away, the
# right one lets it open in the full-screen web view (its back button closes it), the close key and the back key end it; Play leads to the level menu's
# first entry; the back key there shows the exit dialog and a second press returns to the main
# menu. menus.restart checks what was saved.
# devices: tablet phone tallphone
frames 1
until-label mommyMenu1 30000
advance 1500
expect-setting AcceptLicence 0
screenshot 01-terms.png
tap-name theTabs/theCloseButton
advance 300
screenshot 02-terms-second-page.png
tap-name theTabs/mcAccept
advance 600
expect-setting AcceptLicence 1
screenshot 03-main-menu.png
expect-not-blank
tap-name info
advance 1000
screenshot 04-information.png
key back
advance 300
expect-label mommyMenu1
tap-name thesettingsButton
advance 300
screenshot 05-settings.png
tap-name backroundMusic_obj/switch
expect-setting BG_Ground_Music_ON false
tap-name theHomeButton/switch
expect-setting b_showHomeButton false
tap-name theMuteButton/switch
expect-setting b_MuteAudio true
advance 200
screenshot 06-settings-sound-off.png
tap-name theMuteButton/switch
expect-setting b_MuteAudio false
tap-name backroundMusic_obj/switch
expect-setting BG_Ground_Music_ON true
key back
advance 300
expect-label mommyMenu1
tap-name pwicon
advance 300
screenshot 07-gate.png
gate-answer wrong
advance 600
expect-trace menus: gate closed with 0
tap-name pwicon
advance 300
gate-answer right
advance 600
expect-trace web view: page https://www.quorbit-games.example/en_US/
advance 300
screenshot 07b-web-view.png
tap-name thewebComponent/webController/buttonBack
advance 300
expect-trace web view: closed
tap-name pwicon
advance 300
tap-name thebabygate/btnClose
advance 300
tap-name pwicon
advance 300
key back
advance 300
expect-label mommyMenu1
tap-name playGame1
until-label levelMenu 3000
frames 2
screenshot 08-level-menu-entry.png
advance 2400
screenshot 09-level-menu-run.png
advance 6000
screenshot 10-level-menu-first.png
key back
advance 400
screenshot 11-exit-dialog.png
key back
until-label mommyMenu1 3000
expect-setting newLevel false
