{
    "fields": [
        {
            "name": "Name",
            "size": 200,
            "type": "string"
        },
        {
            "name": "Path",
            "size": 500,
            "type": "string"
        },
        {
            "name": "DriverOrg",
            "size": 10,
            "type": "string"
        },
        {
            "name": "DriverDest",
            "size": 10,
            "type": "string"
        },
        {
            "name": "DBOrg",
            "size": 255,
            "type": "string"
        },
        {
            "name": "DBDest",
            "size": 255,
            "type": "string"
        }
    ],
    "format": "qvsqlbuilder-table",
    "rows": [
        [
            "w.mfdproj",
            "/home/u/w.mfdproj",
            "PG",
            "FB",
            "sales",
            "archive"
        ],
        [
            "x",
            "/x",
            null,
            null,
            null,
            null
        ]
    ],
    "version": 1
}