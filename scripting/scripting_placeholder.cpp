// scripting
