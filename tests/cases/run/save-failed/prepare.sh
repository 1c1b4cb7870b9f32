mkdir target-is-a-folder
