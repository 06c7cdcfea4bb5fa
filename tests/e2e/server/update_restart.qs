# The next start uses the downloaded documents (the storage copy of the intro logo), finds
# nothing newer on the server and reaches the main menu without a reset.
frames 1
expect-setting videosVersion 3
until-label update 10000
expect-trace intro logo from the storage folder
screenshot new-logo.png
until-label mommyMenu1 60000
expect-setting videosVersion 3
expect-setting LanguageDownloaded ""
expect-setting launchNum 1
key back
