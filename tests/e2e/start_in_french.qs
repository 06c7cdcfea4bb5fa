# A start on a device whose first language is French: the content language "fr" (id 3), the
# language change marker on a fresh record, the update-check dialog in French, the alert of an
# unreachable server, the main menu. Deactivating during the update check halts nothing.
# options: --lang fr --content-server http://127.0.0.1:9
frames 1
expect-setting Language fr
expect-setting LanguageDownloaded ppp
expect-setting videosVersion 1
until-label update 10000
frames 2
screenshot update-fr.png
expect-not-blank
lifecycle deactivate
advance 500
lifecycle activate
advance 500
expect-trace content update finished with code 4
expect-label update
answer-alert 0
until-label mommyMenu1 15000
expect-setting Language fr
expect-setting LanguageDownloaded ppp
key back
