# First start against a local content server that offers newer content: the download dialog
# shows, the new files are installed, videosVersion goes up, the new language's content counts
# as installed, and the partner answer is stored.
frames 1
until-label update 10000
expect-trace intro logo from the application folder
until-label mommyMenu1 60000
expect-trace analytics event Download_new_content
expect-trace download dialog shown
expect-trace content update finished with code 0
expect-setting videosVersion 3
expect-setting LanguageDownloaded ""
expect-setting launchNum 0
expect-setting pondleVariable var_b
expect-not-blank
screenshot main-menu.png
key back
