# First start on a fresh storage folder, the update server unreachable: the intro logo plays,
# the update check reports "unreachable" (code 4) with its alert, start-up goes on after the
# alert's button through the menu preload to the main menu. The app survives a trip to the
# background and ten minutes on the main menu; the back key there ends it.
# options: --content-server http://127.0.0.1:9
frames 1
expect-label ""
expect-not-blank
until-label startappiphone 2000
advance 1800
expect-label startappiphone
screenshot intro.png
expect-not-blank
until-label update 10000
frames 2
screenshot update.png
expect-not-blank
advance 500
expect-trace content update finished with code 4
expect-trace shell: system alert [] Internet Unreachable
expect-label update
screenshot update-alert.png
answer-alert 0
until-label mommyMenu1 15000
expect-setting Language us
expect-setting LanguageDownloaded ppp
expect-setting launchNum 0
expect-setting videosVersion 1
expect-setting b_resetSettingsVersion 4
expect-setting b_resetSettingsVersionNewVariable 2
expect-setting AcceptLicence 0
expect-setting b_showLienceAgreement true
expect-not-blank
screenshot main-menu.png
lifecycle deactivate
advance 1000
lifecycle activate
advance 600000
expect-label mommyMenu1
dump-tree tree.txt
key back
